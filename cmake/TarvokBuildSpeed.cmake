# Where the build trades optimisation for compile time: code whose speed nothing measures
# compiles at -O0 or -O1, while the code under test and the code the benchmarks time keep the
# tree's optimisation. The rules of every tree are here.

# Compiles the given files at `level` (-O0, -O1) in every target of `target`'s folder: a
# file's options belong to the folder that compiles it.
function(tarvok_compile_files_at target level)
    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS ${level})
    endif()
endfunction()

# The same for JUCE's modules, by name.
function(tarvok_compile_juce_modules_at target level)
    set(files)
    foreach(module IN LISTS ARGN)
        list(APPEND files "${JUCE_MODULES_DIR}/${module}/${module}.cpp")
    endforeach()
    tarvok_compile_files_at(${target} ${level} ${files})
endfunction()

# The tests' own code, which drives the library and compares what comes out, compiles at -O0
# in half to two thirds of the time; the code under test, in the library and the programs the
# tests run, keeps the tree's optimisation. The option comes from a library linked after the
# plug-in library, so that it follows the -O3 which JUCE's recommended flags pass on from there.
add_library(tarvok_test_optimisation INTERFACE)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(tarvok_test_optimisation INTERFACE -O0)
endif()

if(TARVOK_SANITIZE AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # Instrumented at -O1, JUCE's windowing, OpenGL and device modules take most of a
    # sanitizer tree's build (juce_gui_basics alone nearly two minutes of CPU) and little of
    # its tests' time, which goes to drawing, decoding and the DSP: they compile at -O0,
    # where the sanitizers check every access just the same. The AddressSanitizer tree's
    # fuzz run goes through JUCE's strings, XML, value trees and parameters, which stay
    # optimised there; the ThreadSanitizer tree keeps only drawing, audio buffers and audio
    # files so. These settings are the top folder's, where the plug-in library compiles.
    set(tarvok_unoptimised_modules juce_gui_basics juce_gui_extra juce_opengl juce_audio_devices juce_audio_utils)
    if(TARVOK_SANITIZE MATCHES "thread")
        list(APPEND tarvok_unoptimised_modules
            juce_core juce_events juce_data_structures juce_audio_processors juce_dsp)
    endif()
    foreach(module IN LISTS tarvok_unoptimised_modules)
        set_source_files_properties("${JUCE_MODULES_DIR}/${module}/${module}.cpp" PROPERTIES COMPILE_OPTIONS -O0)
    endforeach()
    set_source_files_properties("${JUCE_MODULES_DIR}/juce_audio_plugin_client/juce_audio_plugin_client_utils.cpp"
        PROPERTIES COMPILE_OPTIONS -O0)
    if(TARVOK_SANITIZE MATCHES "undefined")
        # UndefinedBehaviorSanitizer's checks nearly double the time JUCE's modules take to
        # compile, and what they would find there is JUCE's own: our code, JUCE's inline
        # functions that it calls and every access to memory stay checked.
        file(GLOB juce_module_files "${JUCE_MODULES_DIR}/*/*.cpp")
        set_property(SOURCE ${juce_module_files} APPEND PROPERTY COMPILE_OPTIONS -fno-sanitize=undefined)
    endif()
endif()

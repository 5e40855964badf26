# Product identity and the maker's web addresses: the one place they are set.
set(TARVOK_PRODUCT_NAME "Quelmora Tarvok Vesk")
set(TARVOK_COMPANY_NAME "Quelmora")
set(TARVOK_HOME_URL "https://www.quelmora.com/")
set(TARVOK_PRODUCT_URL "https://www.quelmora.com/products/tarvok-vesk/")
set(TARVOK_LV2_URI "https://www.quelmora.com/plugins/tarvok-vesk")
set(TARVOK_LV2_MONO_URI "https://www.quelmora.com/plugins/tarvok-vesk-mono")
set(TARVOK_MANUFACTURER_CODE Qlmr)
set(TARVOK_PLUGIN_CODE Trvk)

include("${CMAKE_CURRENT_LIST_DIR}/TarvokFloatingPoint.cmake")

# Settings every target of the project compiles with.
function(tarvok_target_defaults target)
    target_compile_features(${target} PRIVATE cxx_std_17)
    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        target_compile_options(${target} PRIVATE -Wall -Wextra ${TARVOK_FLOATING_POINT_OPTIONS})
    endif()
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        # g++ 12 reports JUCE's own ListenerList as dangling, falsely.
        target_compile_options(${target} PRIVATE -Wno-dangling-pointer)
    endif()
endfunction()

# Every file of the library and of the programs over it begins by parsing the framework's
# header, which brings in nearly all of JUCE's: about two thirds of each file's compile time.
# A target of many files parses it once, into a precompiled header. JUCE's own module files
# set JUCE up before they include it, so they compile without.
function(tarvok_precompile_framework target)
    target_precompile_headers(${target} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:<vrx_framework/vrx_framework.h$<ANGLE-R>>")
    file(GLOB juce_module_files "${JUCE_MODULES_DIR}/*/*.cpp")
    set_source_files_properties(${juce_module_files} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# The JUCE configuration shared by every program that compiles JUCE's modules: the plug-in
# library, the artwork generator and the host test. Each adds only what its own modules need.
add_library(tarvok_juce_config INTERFACE)
target_compile_definitions(tarvok_juce_config INTERFACE
    JUCE_WEB_BROWSER=0                       # would need GTK's headers
    JUCE_USE_CURL=0                          # would need libcurl at link time
    JUCE_MODAL_LOOPS_PERMITTED=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)
target_link_libraries(tarvok_juce_config INTERFACE juce::juce_recommended_config_flags)

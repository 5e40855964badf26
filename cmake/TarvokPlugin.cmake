# The plug-in. Its shared-code target "QuelmoraTarvokVesk" is the one static library
# that holds all JUCE, framework and product code; every other target links it.
if(APPLE)
    set(TARVOK_FORMATS AU VST3 Standalone)
else()
    # The LV2 plug-ins come from the framework's own client (cmake/TarvokLv2.cmake).
    set(TARVOK_FORMATS VST3 Standalone)
endif()

juce_add_plugin(QuelmoraTarvokVesk
    PRODUCT_NAME "${TARVOK_PRODUCT_NAME}"
    COMPANY_NAME "${TARVOK_COMPANY_NAME}"
    COMPANY_WEBSITE "${TARVOK_HOME_URL}"
    BUNDLE_ID com.quelmora.tarvokvesk
    VERSION ${PROJECT_VERSION}
    PLUGIN_MANUFACTURER_CODE ${TARVOK_MANUFACTURER_CODE}
    PLUGIN_CODE ${TARVOK_PLUGIN_CODE}
    FORMATS ${TARVOK_FORMATS}
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT FALSE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS TRUE
    AU_MAIN_TYPE kAudioUnitType_Effect
    AU_EXPORT_PREFIX QuelmoraTarvokVeskAU
    VST3_CATEGORIES Fx Dynamics Distortion
    COPY_PLUGIN_AFTER_BUILD FALSE)

file(GLOB_RECURSE TARVOK_PRODUCT_SOURCES CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/source/*.cpp" "${PROJECT_SOURCE_DIR}/source/*.h")
target_sources(QuelmoraTarvokVesk PRIVATE ${TARVOK_PRODUCT_SOURCES})
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    # The window asks the X server what OpenGL it offers before attaching a context.
    find_package(X11 REQUIRED)
    target_link_libraries(QuelmoraTarvokVesk PRIVATE X11::X11)
endif()
target_include_directories(QuelmoraTarvokVesk PUBLIC "${PROJECT_SOURCE_DIR}/source")

target_compile_definitions(QuelmoraTarvokVesk
    PUBLIC
        JUCE_VST3_CAN_REPLACE_VST2=0
        JUCE_USE_FLAC=1
        JUCE_USE_OGGVORBIS=0
        # Windows links FLAC statically (scripts/test-windows.sh builds it so).
        $<$<PLATFORM_ID:Windows>:FLAC__NO_DLL>
        # The Standalone offers JACK beside ALSA; JUCE loads libjack when it starts, so it
        # still runs where JACK is not installed.
        $<$<PLATFORM_ID:Linux>:JUCE_JACK=1>
        TARVOK_PRODUCT_NAME="${TARVOK_PRODUCT_NAME}"
        TARVOK_COMPANY_NAME="${TARVOK_COMPANY_NAME}"
        TARVOK_VERSION_STRING="${PROJECT_VERSION}"
        TARVOK_HOME_URL="${TARVOK_HOME_URL}"
        TARVOK_PRODUCT_URL="${TARVOK_PRODUCT_URL}")

target_link_libraries(QuelmoraTarvokVesk
    PRIVATE
        vrx_framework
        juce::juce_audio_utils
        juce::juce_dsp
        juce::juce_opengl
        juce::juce_gui_extra
        PkgConfig::TARVOK_CODECS
    PUBLIC
        tarvok_juce_config
        juce::juce_recommended_warning_flags)
tarvok_target_defaults(QuelmoraTarvokVesk)
tarvok_precompile_framework(QuelmoraTarvokVesk)
if(TARVOK_BUILD_FUZZ)
    # The fuzz targets (fuzz/) steer by the paths the code under test takes.
    target_compile_options(QuelmoraTarvokVesk PRIVATE -fsanitize=fuzzer-no-link)
endif()
target_link_libraries(QuelmoraTarvokVesk PRIVATE TarvokArtwork)

# Targets that link the library compile against the same headers and settings,
# without compiling JUCE's module code a second time. The copy of the LV2 headers that
# JUCE's hosting code carries stays out, so that LV2 code sees the system's.
function(tarvok_link_library target)
    target_link_libraries(${target} PRIVATE QuelmoraTarvokVesk PkgConfig::TARVOK_CODECS)
    target_include_directories(${target} PRIVATE
        $<FILTER:$<TARGET_PROPERTY:QuelmoraTarvokVesk,INCLUDE_DIRECTORIES>,EXCLUDE,LV2_SDK>)
    target_compile_definitions(${target} PRIVATE
        $<FILTER:$<TARGET_PROPERTY:QuelmoraTarvokVesk,COMPILE_DEFINITIONS>,EXCLUDE,JucePlugin_Build_|JUCE_SHARED_CODE>)
    tarvok_target_defaults(${target})
endfunction()

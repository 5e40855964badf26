# The LV2 plug-ins (stereo and mono) from the framework's own LV2 client around the processor
# the VST3 uses, and the bundle's description, written at build time from the parameters.
# Both compile against the system's LV2 headers (Debian's lv2-dev).
if(APPLE)
    return()
endif()

pkg_check_modules(TARVOK_LV2 REQUIRED IMPORTED_TARGET lv2)

set(VRX_LV2_DIR "${PROJECT_SOURCE_DIR}/modules/vrx_framework/lv2")
set(TARVOK_LV2_BINARY "QuelmoraTarvokVesk.so")
set(TARVOK_LV2_BUNDLE "${CMAKE_CURRENT_BINARY_DIR}/QuelmoraTarvokVesk_artefacts/$<CONFIG>/LV2/${TARVOK_PRODUCT_NAME}.lv2")

function(tarvok_lv2_target target)
    tarvok_link_library(${target})
    target_link_libraries(${target} PRIVATE PkgConfig::TARVOK_LV2)
    target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/modules")
    target_compile_definitions(${target} PRIVATE
        VRX_LV2_URI="${TARVOK_LV2_URI}"
        VRX_LV2_MONO_URI="${TARVOK_LV2_MONO_URI}"
        VRX_LV2_NAME="${TARVOK_PRODUCT_NAME}"
        VRX_LV2_BINARY="${TARVOK_LV2_BINARY}"
        VRX_LV2_MAKER_NAME="${TARVOK_COMPANY_NAME}"
        VRX_LV2_MAKER_HOME_PAGE="${TARVOK_HOME_URL}")
endfunction()

# Only the plug-in module's entry points are exported, as from JUCE's own plug-in modules.
set(TARVOK_LV2_HIDDEN C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)

# The bundle's and the ports' code, compiled once for the description tool and the module.
add_library(tarvok_lv2_common OBJECT "${VRX_LV2_DIR}/VRXLv2ControlPort.cpp" "${VRX_LV2_DIR}/VRXLv2Bundle.cpp")
tarvok_lv2_target(tarvok_lv2_common)
set_target_properties(tarvok_lv2_common PROPERTIES ${TARVOK_LV2_HIDDEN})

add_executable(tarvok_lv2_turtle
    "${VRX_LV2_DIR}/VRXLv2TurtleTool.cpp"
    "${VRX_LV2_DIR}/VRXLv2TurtleWriter.cpp"
    $<TARGET_OBJECTS:tarvok_lv2_common>)
tarvok_lv2_target(tarvok_lv2_turtle)

add_library(QuelmoraTarvokVesk_LV2 MODULE
    "${VRX_LV2_DIR}/VRXLv2DisplayLoss.cpp"
    "${VRX_LV2_DIR}/VRXLv2Entry.cpp"
    "${VRX_LV2_DIR}/VRXLv2Feature.cpp"
    "${VRX_LV2_DIR}/VRXLv2HostDrivenLoop.cpp"
    "${VRX_LV2_DIR}/VRXLv2MessageThread.cpp"
    "${VRX_LV2_DIR}/VRXLv2PluginInstance.cpp"
    "${VRX_LV2_DIR}/VRXLv2UIInstance.cpp"
    $<TARGET_OBJECTS:tarvok_lv2_common>)
tarvok_lv2_target(QuelmoraTarvokVesk_LV2)
set_target_properties(QuelmoraTarvokVesk_LV2 PROPERTIES
    PREFIX ""
    OUTPUT_NAME "QuelmoraTarvokVesk"
    LIBRARY_OUTPUT_DIRECTORY "${TARVOK_LV2_BUNDLE}"
    ${TARVOK_LV2_HIDDEN})
# The libraries' symbols (the artwork's too) stay inside the module. Every other symbol must
# resolve at link time, except a sanitizer's, which the program that loads the module brings.
target_link_options(QuelmoraTarvokVesk_LV2 PRIVATE -Wl,--exclude-libs,ALL)
if(NOT TARVOK_SANITIZE)
    target_link_options(QuelmoraTarvokVesk_LV2 PRIVATE -Wl,--no-undefined)
endif()
set(TARVOK_LV2_TTL "${TARVOK_LV2_BUNDLE}/manifest.ttl" "${TARVOK_LV2_BUNDLE}/dsp.ttl" "${TARVOK_LV2_BUNDLE}/presets.ttl")
add_custom_command(OUTPUT ${TARVOK_LV2_TTL}
    COMMAND tarvok_lv2_turtle "${TARVOK_LV2_BUNDLE}"
    DEPENDS tarvok_lv2_turtle
    VERBATIM)
add_custom_target(QuelmoraTarvokVesk_LV2_ttl DEPENDS ${TARVOK_LV2_TTL})
add_dependencies(QuelmoraTarvokVesk_LV2 QuelmoraTarvokVesk_LV2_ttl)

# The factory presets as VST3 preset files, written at build time from the product's preset
# table into the folder layout of ~/.vst3/presets, beside the VST3 bundle. The tool links the
# library, so a changed table rebuilds it and the files are written again.
# A cross build cannot run the tool; the files are the same bytes on every system, and
# scripts/test-windows.sh takes them from the native tree.
if(CMAKE_CROSSCOMPILING)
    return()
endif()

set(VRX_VST3_DIR "${PROJECT_SOURCE_DIR}/modules/vrx_framework/vst3")
set(TARVOK_VST3_PRESETS "${CMAKE_CURRENT_BINARY_DIR}/QuelmoraTarvokVesk_artefacts/$<CONFIG>/VST3/presets/${TARVOK_COMPANY_NAME}/${TARVOK_PRODUCT_NAME}")

add_executable(tarvok_vst3_presets "${VRX_VST3_DIR}/VRXVst3PresetTool.cpp" "${VRX_VST3_DIR}/VRXVst3PresetFile.cpp")
tarvok_link_library(tarvok_vst3_presets)
target_include_directories(tarvok_vst3_presets PRIVATE "${PROJECT_SOURCE_DIR}/modules")
target_compile_definitions(tarvok_vst3_presets PRIVATE
    VRX_VST3_MANUFACTURER_CODE="${TARVOK_MANUFACTURER_CODE}"
    VRX_VST3_PLUGIN_CODE="${TARVOK_PLUGIN_CODE}")

set(TARVOK_VST3_PRESETS_STAMP "${CMAKE_CURRENT_BINARY_DIR}/tarvok_vst3_presets.stamp")
add_custom_command(OUTPUT "${TARVOK_VST3_PRESETS_STAMP}"
    COMMAND tarvok_vst3_presets "${TARVOK_VST3_PRESETS}"
    COMMAND "${CMAKE_COMMAND}" -E touch "${TARVOK_VST3_PRESETS_STAMP}"
    DEPENDS tarvok_vst3_presets
    VERBATIM)
add_custom_target(QuelmoraTarvokVesk_VST3_presets DEPENDS "${TARVOK_VST3_PRESETS_STAMP}")
add_dependencies(QuelmoraTarvokVesk_VST3 QuelmoraTarvokVesk_VST3_presets)

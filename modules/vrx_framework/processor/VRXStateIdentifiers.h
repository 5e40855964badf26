#pragma once

namespace juce
{
/** The framework's fixed texts of the saved state, shared by the processor base and products. */
namespace VRXStateIdentifiers
{
    inline constexpr const char* paramNodeType   = "PARAM";
    inline constexpr const char* idProperty      = "id";
    inline constexpr const char* additionalData  = "additional_data";
    inline constexpr const char* presetPath      = "preset_path";
    inline constexpr const char* presetChanged   = "preset_changed";
    inline constexpr const char* guiLastView     = "gui_last_view";
    inline constexpr const char* inputMode       = "input_mode";
    inline constexpr const char* paramScene      = "paramScene";
    inline constexpr const char* paramSceneGroup = "paramSceneGroup";
    inline constexpr const char* changed         = "changed";
    inline constexpr const char* notChanged      = "not_changed";
}
} // namespace juce

/*
 * Names the parameters and the state type once, for the layout, the processor's listener and the
 * editor's attachments to share. The ids are the keys under which values are saved, so renaming
 * one would cut existing sessions off from their value.
 */
#pragma once

#include <vrx_framework/vrx_framework.h>

/** The eight parameters, in the order the host sees them, and the state type. */
namespace TarvokParameters
{
    inline constexpr const char* stateType    = "quelmora_tarvok_vesk";
    inline constexpr const char* input        = "paramIn";
    inline constexpr const char* output       = "paramOut";
    inline constexpr const char* mix          = "paramMix";
    inline constexpr const char* punch        = "paramPunch";
    inline constexpr const char* punchBypass  = "paramPunchBypass";
    inline constexpr const char* clip         = "paramClip";
    inline constexpr const char* clipMode     = "paramClipMode";
    inline constexpr const char* clipBypass   = "paramClipBypass";

    /* The processor adds and removes its listener by walking this list, so an id left out would
       never reach parameterChanged(). */
    inline constexpr std::array<const char*, 8> allIds { input, output, mix, punch, punchBypass, clip, clipMode, clipBypass };

    juce::AudioProcessorValueTreeState::ParameterLayout createLayout();
}

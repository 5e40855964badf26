#pragma once

namespace juce
{
/**
    Port indices of a plug-in of the bundle. The control ports come first, so that they have
    the same indices in every channel layout; then the enable and latency ports, the audio
    inputs and the audio outputs.
*/
struct VRXLv2PortLayout
{
    uint32 numControls;
    uint32 numChannels;

    uint32 getControlPort (int parameterIndex) const noexcept  { return (uint32) parameterIndex; }
    uint32 getEnablePort() const noexcept                      { return numControls; }
    uint32 getLatencyPort() const noexcept                     { return numControls + 1; }
    uint32 getAudioInputPort (int channel) const noexcept      { return numControls + 2 + (uint32) channel; }
    uint32 getAudioOutputPort (int channel) const noexcept     { return numControls + 2 + numChannels + (uint32) channel; }
    uint32 getNumPorts() const noexcept                        { return numControls + 2 + 2 * numChannels; }
};
} // namespace juce

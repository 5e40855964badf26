#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

enum class HostedFormat
{
    vst3,
    lv2
};

// The built plug-in as a DAW finds it in one format: the format's own scanner reads the
// bundle, and every instance is created from the description that scan returned.
class HostedPlugin
{
public:
    explicit HostedPlugin (HostedFormat format);

    bool wasFound() const noexcept { return description != nullptr; }
    const juce::String& getScanError() const noexcept { return scanError; }
    const juce::PluginDescription& getDescription() const { return *description; }

    std::unique_ptr<juce::AudioPluginInstance> createInstance (double sampleRate, int blockSize, juce::String& error);

    static juce::String getFormatName (HostedFormat format);

private:
    juce::AudioPluginFormat* findFormat (HostedFormat format) const;
    juce::String scanVst3Bundle (juce::AudioPluginFormat& format);
    juce::String scanLv2Bundle (juce::AudioPluginFormat& format);

    juce::AudioPluginFormatManager formats;
    juce::OwnedArray<juce::PluginDescription> types;
    const juce::PluginDescription* description = nullptr;
    juce::String scanError;
};

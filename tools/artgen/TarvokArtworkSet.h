#pragma once

#include <juce_graphics/juce_graphics.h>

// Every image of the window under the file name the plug-in embeds it by, the single images
// also reduced for each window scale ("<name>-<scale>.png"), the frames of each filmstrip as
// PNG files one after another ("<name>.frames": a window decodes and reduces only the frames
// it shows), and the two review sheets: a contact sheet of all images and the assembled
// window at a given scale.
class TarvokArtworkSet
{
public:
    struct Entry
    {
        juce::String name;
        juce::Image image;
        int numFrames;
    };

    TarvokArtworkSet();

    bool writeAll (const juce::File& directory, const juce::StringArray& scales) const;

    juce::Image createContactSheet() const;
    juce::Image createPreview (float scale) const;

private:
    const juce::Image& imageNamed (const juce::String& name) const;
    juce::Image frameOf (const juce::String& name, float value) const;
    juce::Image composeWindow() const;

    static bool writePng (const juce::Image& image, const juce::File& file);
    static bool writeFrames (const Entry& filmstrip, const juce::File& file);
    static void paintChecker (juce::Graphics& g, juce::Rectangle<int> area);

    std::vector<Entry> entries;
};

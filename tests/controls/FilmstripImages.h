#pragma once

#include <vrx_framework/vrx_framework.h>

/**
    Filmstrips made in the test: frame i is filled with red = i and green = 255 - i, so a
    painted pixel tells which frame was drawn.
*/
namespace FilmstripImages
{
inline juce::Colour frameColour (int index, juce::uint8 blue)
{
    return juce::Colour ((juce::uint8) index, (juce::uint8) (255 - index), blue);
}

inline juce::Image makeStrip (int numFrames, int frameWidth, int frameHeight, juce::uint8 blue = 40)
{
    juce::Image strip (juce::Image::ARGB, frameWidth, frameHeight * numFrames, true);
    juce::Graphics g (strip);

    for (int i = 0; i < numFrames; ++i)
    {
        g.setColour (frameColour (i, blue));
        g.fillRect (0, i * frameHeight, frameWidth, frameHeight);
    }

    return strip;
}

/** PNG bytes of the strip that live until the process ends, as embedded data do. */
inline const juce::MemoryOutputStream& lastingPng (const juce::Image& strip)
{
    static std::vector<std::unique_ptr<juce::MemoryOutputStream>> pngData;

    pngData.push_back (std::make_unique<juce::MemoryOutputStream>());
    juce::PNGImageFormat().writeImageToStream (strip, *pngData.back());
    return *pngData.back();
}

inline void registerStrip (const juce::String& name, const juce::Image& strip, int numFrames = 1)
{
    const auto& png = lastingPng (strip);
    juce::VRXImageLoader::getInstance()->add (name, png.getData(), (juce::int32) png.getDataSize(), numFrames);
}

/** Registers the strip as the name's copy reduced for drawing at this scale. */
inline void registerScaledStrip (const juce::String& name, float scale, const juce::Image& strip)
{
    const auto& png = lastingPng (strip);
    juce::VRXImageLoader::getInstance()->addScaled (name, scale, png.getData(), (juce::int32) png.getDataSize());
}

/** Bytes that live until the process ends, as embedded data do. */
inline const juce::MemoryBlock& lastingBytes (juce::MemoryBlock bytes)
{
    static std::vector<std::unique_ptr<juce::MemoryBlock>> blocks;

    blocks.push_back (std::make_unique<juce::MemoryBlock> (std::move (bytes)));
    return *blocks.back();
}

/** A frames file of the strip: the number of frames, their lengths, then each frame's PNG file. */
inline juce::MemoryBlock framesFile (const juce::Image& strip, int numFrames)
{
    juce::MemoryOutputStream table, files;
    table.writeIntBigEndian (numFrames);

    for (int i = 0; i < numFrames; ++i)
    {
        juce::MemoryOutputStream png;
        juce::PNGImageFormat().writeImageToStream (juce::VRXFilmstripFrames::frameOf (strip, numFrames, i), png);
        table.writeIntBigEndian ((int) png.getDataSize());
        files << png.getMemoryBlock();
    }

    table << files.getMemoryBlock();
    return table.getMemoryBlock();
}

inline void registerFrames (const juce::String& name, const juce::MemoryBlock& file)
{
    const auto& bytes = lastingBytes (file);
    juce::VRXImageLoader::getInstance()->addFrames (name, bytes.getData(), (juce::int32) bytes.getSize());
}

/** The frame whose colour is at the centre of the image. */
inline int frameShownAt (const juce::Image& image)
{
    return image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2).getRed();
}
} // namespace FilmstripImages

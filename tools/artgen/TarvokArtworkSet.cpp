/*
 * Draws every picture once at full size, then writes the files from that one list. The contact
 * sheet and the window previews are composed from the same entries, so they show exactly the
 * artwork that is written. The painters run in the constructor and the sheet and previews draw
 * text, so the typeface must be loaded before a set is created and written.
 */
#include "TarvokArtworkSet.h"

#include "TarvokArtColours.h"
#include "TarvokArtFonts.h"
#include <product/TarvokArtLayout.h>
#include "TarvokButtonPainter.h"
#include "TarvokFilmstrip.h"
#include <vrx_framework/editor/assets/VRXImageScaler.h>
#include "TarvokKnobPainter.h"
#include "TarvokLampPainter.h"
#include "TarvokLavaPainter.h"
#include "TarvokMeterPainter.h"
#include "TarvokPanelPainter.h"

namespace
{
    // The states the preview shows: a session in progress, one stage clipped.
    constexpr float previewKnobValue = 0.3f;
    constexpr float previewInputMeter = 0.5f;
    constexpr float previewOutputMeter = 0.62f;
    constexpr float previewLava = 0.55f;
    constexpr float previewGlow = 0.5f;
    const char* const previewHelpText = "Increase to give your sound a punchier attack.";
}

TarvokArtworkSet::TarvokArtworkSet()
{
    using namespace TarvokArtLayout;
    TarvokPanelPainter panel;
    TarvokButtonPainter buttons;
    TarvokLampPainter lamp;

    // Each name serves both as the file name and as the key composeWindow looks up, so a rename
    // has to be made in both places. The last number must match the frames in the image, since
    // frames are cut by it; 1 marks a single picture, which writeAll also reduces for each scale.
    entries = {
        { "background", panel.createBackground(), 1 },
        { "glow_overlay", panel.createGlowOverlay(), 1 },
        { "big_knob_strip", TarvokKnobPainter (bigKnobGeometry).createStrip (knobFrames), knobFrames },
        { "small_knob_strip", TarvokKnobPainter (smallKnobGeometry).createStrip (knobFrames), knobFrames },
        { "meter_strip", TarvokMeterPainter().createStrip (meterFrames), meterFrames },
        { "switch_strip", buttons.createModeSwitchStrip(), switchFrames },
        { "lava_strip", TarvokLavaPainter().createStrip (lavaFrames), lavaFrames },
        { "clip_light_on", lamp.createLit(), 1 },
        { "clip_light_off", lamp.createUnlit(), 1 },
        { "bypass_off", buttons.createBypass (false), 1 },
        { "bypass_on", buttons.createBypass (true), 1 },
        { "maker_logo", buttons.createMakerLogo (false), 1 },
        { "maker_logo_pressed", buttons.createMakerLogo (true), 1 },
        { "size_button", buttons.createSizeButton (false), 1 },
        { "size_button_pressed", buttons.createSizeButton (true), 1 },
        { "settings_button", buttons.createSettingsButton (false), 1 },
        { "settings_button_pressed", buttons.createSettingsButton (true), 1 },
        { "product_logo", buttons.createProductLogo (false), 1 },
        { "product_logo_pressed", buttons.createProductLogo (true), 1 },
    };
}

bool TarvokArtworkSet::writePng (const juce::Image& image, const juce::File& file)
{
    // FileOutputStream opens an existing file at its end, so without the delete a second run would
    // append to the old picture.
    file.deleteFile();
    juce::FileOutputStream out (file);

    if (! out.openedOk())
        return false;

    juce::PNGImageFormat png;
    return png.writeImageToStream (image, out);
}

bool TarvokArtworkSet::writeFrames (const Entry& filmstrip, const juce::File& file)
{
    // The frames' PNG files after a table of their lengths (VRXImageLoader::addFrames).
    juce::PNGImageFormat png;
    // Every frame is encoded in memory first because the table of lengths precedes the pictures. A
    // frame that fails to encode also returns before the old file is deleted.
    std::vector<juce::MemoryOutputStream> frames ((size_t) filmstrip.numFrames);

    for (int i = 0; i < filmstrip.numFrames; ++i)
        if (! png.writeImageToStream (juce::VRXFilmstripFrames::frameOf (filmstrip.image, filmstrip.numFrames, i), frames[(size_t) i]))
            return false;

    file.deleteFile();
    juce::FileOutputStream out (file);

    // The header is the frame count and one length per frame, each a 4-byte big-endian integer.
    // With 3 frames it takes 4 + 12 = 16 bytes, so the first PNG starts at byte 16.
    if (! out.openedOk() || ! out.writeIntBigEndian (filmstrip.numFrames))
        return false;

    for (const auto& frame : frames)
        if (! out.writeIntBigEndian ((int) frame.getDataSize()))
            return false;

    // Pictures follow in the order of the table, so a reader finds each one by adding up the
    // lengths before it.
    for (const auto& frame : frames)
        if (! out.write (frame.getData(), frame.getDataSize()))
            return false;

    return true;
}

// Stops at the first failure and returns false, leaving the files already written in place. With
// no scales, only the full-size pictures, the frame files, the contact sheet and the previews are
// written.
bool TarvokArtworkSet::writeAll (const juce::File& directory, const juce::StringArray& scales) const
{
    if (! directory.createDirectory())
        return false;

    for (const auto& entry : entries)
    {
        if (! writePng (entry.image, directory.getChildFile (entry.name + ".png")))
            return false;

        // A filmstrip is drawn frame by frame from its frames' files at every scale.
        if (entry.numFrames > 1)
        {
            if (! writeFrames (entry, directory.getChildFile (entry.name + ".frames")))
                return false;

            continue;
        }

        // The scale text goes into the name exactly as given while its numeric value sets the
        // size, so 0.5 yields background-0.5.png and 0.50 yields background-0.50.png.
        for (const auto& scale : scales)
            if (! writePng (juce::VRXImageScaler::reduceStrip (entry.image, entry.numFrames, scale.getFloatValue()),
                            directory.getChildFile (entry.name + "-" + scale + ".png")))
                return false;
    }

    return writePng (createContactSheet(), directory.getChildFile ("contact-sheet.png"))
        && writePng (createPreview (0.36f), directory.getChildFile ("preview-0.36.png"))
        && writePng (createPreview (0.42f), directory.getChildFile ("preview-0.42.png"))
        && writePng (composeWindow(), directory.getChildFile ("preview-1.00.png"));
}

// Returns a reference into entries, valid as long as the set lives and the list is unchanged. An
// unknown name asserts in debug builds and otherwise falls back to the first entry.
const juce::Image& TarvokArtworkSet::imageNamed (const juce::String& name) const
{
    for (const auto& entry : entries)
        if (entry.name == name)
            return entry.image;

    jassertfalse;
    return entries.front().image;
}

// Picks the frame through indexFor from the entry's own frame count, so callers pass a control
// value and need not know the strip's length. An unknown name gives an invalid image.
juce::Image TarvokArtworkSet::frameOf (const juce::String& name, float value) const
{
    for (const auto& entry : entries)
        if (entry.name == name)
            return juce::VRXFilmstripFrames::frameOf (entry.image, entry.numFrames, juce::VRXFilmstripFrames::indexFor (entry.numFrames, value));

    jassertfalse;
    return {};
}

juce::Image TarvokArtworkSet::composeWindow() const
{
    using namespace TarvokArtLayout;
    // The image starts cleared, and the software type keeps its pixels in plain memory instead of
    // a native platform image.
    juce::Image window (juce::Image::ARGB, windowWidth, windowHeight, true, juce::SoftwareImageType());
    juce::Graphics g (window);

    // Same stacking order as the window: panel, buttons, knobs, switch, stage switches,
    // help line, lava, bloom, meters, clip lights.
    g.drawImageAt (imageNamed ("background"), 0, 0);
    g.drawImageAt (imageNamed ("size_button"), sizeButton.x, sizeButton.y);
    g.drawImageAt (imageNamed ("settings_button"), settingsButton.x, settingsButton.y);
    g.drawImageAt (imageNamed ("maker_logo"), makerLogo.x, makerLogo.y);
    g.drawImageAt (imageNamed ("product_logo"), productLogo.x, productLogo.y);

    for (auto knob : { punchKnob, clipKnob })
        g.drawImageAt (frameOf ("big_knob_strip", previewKnobValue), knob.x, knob.y);

    for (auto knob : { inputKnob, outputKnob, mixKnob })
        g.drawImageAt (frameOf ("small_knob_strip", previewKnobValue), knob.x, knob.y);

    g.drawImageAt (frameOf ("switch_strip", 0.0f), clipModeSwitch.x, clipModeSwitch.y);
    g.drawImageAt (imageNamed ("bypass_on"), punchBypass.x, punchBypass.y);
    g.drawImageAt (imageNamed ("bypass_off"), clipBypass.x, clipBypass.y);

    // This colour is opaque, which matters beyond the text: the graphics context applies the
    // current opacity to images too, and the lava is drawn next.
    g.setColour (juce::Colour (116, 125, 129));
    g.setFont (TarvokArtFonts::bold (36.0f));
    g.drawText (previewHelpText, helpLine, juce::Justification::centred);

    g.drawImageAt (frameOf ("lava_strip", previewLava), lava.x, lava.y);
    g.setOpacity (previewGlow);
    g.drawImageAt (imageNamed ("glow_overlay"), 0, 0);
    // Without this reset the meters and clip lights would be drawn at the bloom's half opacity.
    g.setOpacity (1.0f);
    g.drawImageAt (frameOf ("meter_strip", previewInputMeter), inputMeter.x, inputMeter.y);
    g.drawImageAt (frameOf ("meter_strip", previewOutputMeter), outputMeter.x, outputMeter.y);

    const auto& lit = imageNamed ("clip_light_on");
    // Both lamps are placed in a rectangle of the lit picture's size, so the unlit one is fitted
    // and centred in the same area.
    auto lightBounds = [&lit] (juce::Point<int> p) { return juce::Rectangle<float> ((float) p.x, (float) p.y, (float) lit.getWidth(), (float) lit.getHeight()); };
    g.drawImage (imageNamed ("clip_light_off"), lightBounds (inputClipLight), juce::RectanglePlacement::centred);
    g.drawImage (lit, lightBounds (outputClipLight), juce::RectanglePlacement::centred);
    return window;
}

juce::Image TarvokArtworkSet::createPreview (float scale) const
{
    using namespace TarvokArtLayout;
    // Reduces the finished window instead of laying it out again at a small size, so positions
    // need no scaling. Each call composes the whole window afresh.
    return juce::VRXImageScaler::reduce (composeWindow(), juce::roundToInt (windowWidth * scale), juce::roundToInt (windowHeight * scale));
}

void TarvokArtworkSet::paintChecker (juce::Graphics& g, juce::Rectangle<int> area)
{
    g.setColour (juce::Colour (0xff3a3a3a));
    g.fillRect (area);
    g.setColour (juce::Colour (0xff505050));

    // Rows are 8 pixels high and every second one starts 8 pixels further right: the row at offset
    // 0 begins at 0, the row at offset 8 begins at 8. Clipping to the area keeps the last squares
    // from spilling over its right and bottom edges.
    for (int y = area.getY(); y < area.getBottom(); y += 8)
        for (int x = area.getX() + ((y - area.getY()) / 8 % 2) * 8; x < area.getRight(); x += 16)
            g.fillRect (juce::Rectangle<int> (x, y, 8, 8).getIntersection (area));
}

juce::Image TarvokArtworkSet::createContactSheet() const
{
    constexpr int columns = 4, tileWidth = 440, tileHeight = 300, labelHeight = 28, margin = 16, samples = 4;
    // Rounds up so that a partly filled last row still gets its space: 19 entries give (19 + 3) /
    // 4 = 5 rows, and a sheet of 1776 by 1516 pixels.
    auto rows = ((int) entries.size() + columns - 1) / columns;
    juce::Image sheet (juce::Image::ARGB, columns * tileWidth + margin, rows * tileHeight + margin, true, juce::SoftwareImageType());
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xff202020));

    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& entry = entries[i];
        // Entries fill the sheet row by row. Entry 5 lands in column 1, row 1, at x = 456 and y =
        // 316, and each tile measures 424 by 284.
        auto tile = juce::Rectangle<int> ((int) (i % columns) * tileWidth + margin, (int) (i / columns) * tileHeight + margin,
                                          tileWidth - margin, tileHeight - margin);
        auto pictureArea = tile.withTrimmedBottom (labelHeight);
        paintChecker (g, pictureArea);

        // Strips show a few sample frames side by side, first to last.
        auto shown = juce::jmin (samples, entry.numFrames);
        // Four frames share the 424 pixels as slots of 106, while a single picture gets the full
        // width.
        auto slotWidth = pictureArea.getWidth() / shown;

        for (int s = 0; s < shown; ++s)
        {
            // Spreads the samples so that the first and last frames are always among them: 64
            // frames give 0, 21, 42 and 63. A single frame is handled apart because shown - 1
            // would divide by zero.
            auto frameIndex = shown == 1 ? 0 : s * (entry.numFrames - 1) / (shown - 1);
            auto frame = juce::VRXFilmstripFrames::frameOf (entry.image, entry.numFrames, frameIndex);
            auto slot = juce::Rectangle<int> (pictureArea.getX() + s * slotWidth, pictureArea.getY(), slotWidth, pictureArea.getHeight()).reduced (4);
            // Pictures larger than the slot shrink in proportion and smaller ones keep their own
            // size, so small art is not blurred by enlarging.
            auto fit = juce::RectanglePlacement (juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize)
                           .appliedTo (frame.getBounds(), slot);
            g.drawImageAt (juce::VRXImageScaler::reduce (frame, fit.getWidth(), fit.getHeight()), fit.getX(), fit.getY());
        }

        auto label = entry.name + "  " + juce::String (entry.image.getWidth()) + " x " + juce::String (entry.image.getHeight())
                   + (entry.numFrames > 1 ? "  (" + juce::String (entry.numFrames) + " frames)" : juce::String())
                   + (entry.image.hasAlphaChannel() ? "" : "  RGB");
        g.setColour (juce::Colours::white);
        g.setFont (TarvokArtFonts::bold (17.0f));
        // The picture area was a trimmed copy, so the tile is still whole here and its bottom
        // strip is exactly the space left for the label.
        g.drawText (label, tile.removeFromBottom (labelHeight), juce::Justification::centredLeft);
    }

    return sheet;
}

/*
 * Holds the shared colours of the artwork as constants that any painter can include. Each is
 * written as 0xAARRGGBB, and all are fully opaque, so a caller that wants transparency has to
 * derive it.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

// One palette for every image: charcoal hardware, warm molten accents.
namespace TarvokArtColours
{
    const juce::Colour panelTop { 0xff2a2d32 };
    const juce::Colour panelBottom { 0xff17181b };
    const juce::Colour recess { 0xff0d0e10 };
    const juce::Colour bezelLight { 0xff4a4e55 };
    const juce::Colour bezelDark { 0xff121316 };
    const juce::Colour engraving { 0xffc9ced4 };
    const juce::Colour engravingDim { 0xff7f868e };
    const juce::Colour helpStrip { 0xff111214 };

    // The three accents are shades of one orange: the hot one raises green and blue, from 7a and
    // 1f to c2 and 66, and the deep one lowers all three channels.
    const juce::Colour accent { 0xffff7a1f };
    const juce::Colour accentHot { 0xffffc266 };
    const juce::Colour accentDeep { 0xffb63a08 };

    const juce::Colour knobSkirtTop { 0xff3b3f45 };
    const juce::Colour knobSkirtBottom { 0xff141518 };
    const juce::Colour knobCapTop { 0xff5b6068 };
    const juce::Colour knobCapBottom { 0xff24272b };
    const juce::Colour pointer { 0xfff2efe8 };
    const juce::Colour arcTrack { 0xff0b0b0d };

    const juce::Colour meterGreen { 0xff4fd66b };
    const juce::Colour meterAmber { 0xffffb52e };
    const juce::Colour meterRed { 0xffff3b2b };
    const juce::Colour meterGlass { 0xff08090a };

    const juce::Colour lampRed { 0xffff2a1a };
    const juce::Colour lampDark { 0xff3a0d0a };
}

#pragma once

#include <vrx_framework/vrx_framework.h>

/**
    The window's embedded images in the process-wide registry: each single image at the
    design's full resolution under its registry name, each reduced copy the build made for a
    window scale ("<file>-<scale>.png") as that name's copy for the scale, and each filmstrip
    as its frames, one PNG file each ("<file>.frames"), which is all the window draws it from.
*/
class TarvokArtworkImages
{
public:
    static inline const juce::String bigKnob { "BIG_KNOB_RES" };
    static inline const juce::String smallKnob { "SMALL_KNOB_RES" };
    static inline const juce::String modeSwitch { "SWITCH_FILMSTRIP" };
    static inline const juce::String meter { "METER_FILMSTRIP" };
    static inline const juce::String lava { "LAVA_ANIMATION_FILMSTRIP" };
    static inline const juce::String background { "BACKGROUND" };
    static inline const juce::String glowOverlay { "GLOW_OVERLAY" };
    static inline const juce::String clipLightOn { "CLIP_LIGHT_ON" };
    static inline const juce::String clipLightOff { "CLIP_LIGHT_OFF" };
    static inline const juce::String bypassOff { "BYPASS_OFF" };
    static inline const juce::String bypassOn { "BYPASS_ON" };
    static inline const juce::String makerLogo { "MAKER_LOGO" };
    static inline const juce::String makerLogoPressed { "MAKER_LOGO_PRESSED" };
    static inline const juce::String sizeButton { "SIZE_BUTTON" };
    static inline const juce::String sizeButtonPressed { "SIZE_BUTTON_PRESSED" };
    static inline const juce::String settingsButton { "SETTINGS_BUTTON" };
    static inline const juce::String settingsButtonPressed { "SETTINGS_BUTTON_PRESSED" };
    static inline const juce::String productLogo { "PRODUCT_LOGO" };
    static inline const juce::String productLogoPressed { "PRODUCT_LOGO_PRESSED" };

    /** Registers every embedded image and its reduced copies (again at no cost). */
    static void registerAll();

    /** The registry names of every image the window draws. */
    static juce::StringArray allNames();

    /** The registry name of an embedded file, e.g. "big_knob_strip-0.42.png" gives "BIG_KNOB_RES". */
    static juce::String registryNameOf (const juce::String& fileName);

    /** The number of frames of the image of a registry name: 1 for an image that is no filmstrip. */
    static int numFramesOf (const juce::String& name);

    /** The window scale a reduced copy was made for, read from its file name; 1 for the full-resolution file. */
    static float scaleOf (const juce::String& fileName);
};

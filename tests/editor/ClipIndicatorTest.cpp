#include "EditorFixture.h"

TEST (MeterScale, PeakLevelsMapToThePiecewiseDecibelScale)
{
    struct Case { float peak; float position; };
    const Case cases[] = {
        { 2.0f,    1.0f },     // above full scale the meter stays at the top
        { 1.0f,    1.0f },
        { 0.5f,    0.8796f },  // -6.02 dB
        { 0.1f,    0.6f },     // -20 dB
        { 0.01f,   0.2f },     // -40 dB
        { 0.001f,  0.1333f },  // -60 dB
        { 1.0e-6f, 0.0f },     // -120 dB, below the bottom of the scale
        { 0.0f,    0.0f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (VRX::peakToMeterPosition (c.peak), c.position, 1.0e-4f) << c.peak;
}

TEST (ClipLight, LightsAtFullScaleOnly)
{
    struct Case { float level; bool lit; };
    const Case cases[] = { { 1.0f, true }, { 0.999f, false }, { 1.2f, true }, { 0.0f, false } };

    for (const auto& c : cases)
    {
        VRX::ClippingIndicatorComponent light;
        light.onImage = juce::Image (juce::Image::ARGB, 4, 4, true);
        light.offImage = juce::Image (juce::Image::ARGB, 2, 2, true);
        light.showCurrentImage();

        light.updateLevel (c.level);

        EXPECT_EQ (light.clipped, c.lit) << c.level;
        EXPECT_EQ (light.imageView.getImage(), c.lit ? light.onImage : light.offImage) << c.level;
    }
}

TEST (ClipLight, AnUnlatchedLightFollowsTheLevel)
{
    VRX::ClippingIndicatorComponent light;
    light.latched = false;

    light.updateLevel (1.0f);
    EXPECT_TRUE (light.clipped);
    light.updateLevel (0.5f);
    EXPECT_FALSE (light.clipped);
}

class ClipLights : public EditorFixture {};

TEST_F (ClipLights, ALightStaysLitAfterOneLoudBlockUntilClickedInsideItsInsetArea)
{
    auto& e = openEditor();
    auto& input = e.inputClipIndicator;
    auto& output = e.outputClipIndicator;

    // One real block over full scale at the input; the output is limited below 1.0 by the clip stage.
    juce::AudioBuffer<float> loud (2, 512);
    loud.clear();
    loud.setSample (0, 100, 1.2f);
    ProcessorHarness::processInBlocks (processor, loud, 512);
    tick();
    EXPECT_TRUE (input.clipped);
    EXPECT_EQ (input.imageView.getImage(), input.onImage);

    juce::AudioBuffer<float> silence (2, 512);
    silence.clear();
    ProcessorHarness::processInBlocks (processor, silence, 512);
    tick (30);
    EXPECT_TRUE (input.clipped);

    // Within 60 scaled pixels of the border the light does not react.
    const auto inset = (int) (60 * e.uiScale);
    click (e.getLocalPoint (&input, juce::Point<int> (inset - 2, input.getHeight() / 2)).toFloat());
    EXPECT_TRUE (input.clipped);

    click (centreOf (input));
    EXPECT_FALSE (input.clipped);
    EXPECT_EQ (input.imageView.getImage(), input.offImage);

    // Output light lit by the level, cleared by a click while the level is still over:
    // off for the rest of this tick, lit again at the next.
    setLevels (0.0f, 1.0f);
    tick();
    EXPECT_TRUE (output.clipped);
    click (centreOf (output));
    EXPECT_FALSE (output.clipped);
    tick();
    EXPECT_TRUE (output.clipped);
    EXPECT_FALSE (input.clipped);
}

TEST_F (ClipLights, ANewEditorStartsWithBothLightsOut)
{
    setLevels (1.5f, 1.5f);
    openEditor();
    tick();
    ASSERT_TRUE (editor().inputClipIndicator.clipped);
    closeEditor();

    setLevels (0.0f, 0.0f);
    auto& e = openEditor();
    tick();
    EXPECT_FALSE (e.inputClipIndicator.clipped);
    EXPECT_FALSE (e.outputClipIndicator.clipped);
    EXPECT_EQ (e.inputClipIndicator.imageView.getImage(), e.inputClipIndicator.offImage);
}

TEST_F (ClipLights, MetersRiseInOneTickAndFallSlowly)
{
    auto& e = openEditor();

    setLevels (0.1f, 1.0f);
    tick();
    EXPECT_NEAR (e.inputMeter->value, 0.8f * 0.6f, 1.0e-5f);
    EXPECT_NEAR (e.outputMeter->value, 0.8f, 1.0e-5f);

    e.outputMeter->value = 1.0f;
    setLevels (0.0f, 0.0f);
    tick (8);
    EXPECT_NEAR (e.outputMeter->value, 0.513f, 1.0e-3f);
    EXPECT_GT (e.outputMeter->value, 0.5f);
    tick();
    EXPECT_NEAR (e.outputMeter->value, 0.472f, 1.0e-3f);
}

TEST_F (ClipLights, BothLampsAreMadeForTheSizeTheyAreShownAt)
{
    auto& e = openEditor();

    // Where the unlit lamp's full resolution is too small, it comes stretched to fit.
    struct Case { int sizeId; float hostScale; };
    for (const auto& c : { Case { 1, 1.0f }, Case { 3, 1.0f }, Case { 2, 2.0f }, Case { 3, 2.0f } })
    {
        SCOPED_TRACE ("size " + std::to_string (c.sizeId) + " at " + std::to_string (c.hostScale) + "x");
        e.setGuiSize (c.sizeId);
        e.setScaleFactor (c.hostScale);
        e.updateEditor();

        const auto& light = e.inputClipIndicator;
        const auto shownWidth = (float) light.getWidth() * c.hostScale;

        for (const auto* image : { &light.onImage, &light.offImage })
            EXPECT_NEAR ((float) image->getWidth(), shownWidth, 1.0f);
    }
}

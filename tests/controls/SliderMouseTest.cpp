/*
 * Sends hand-made mouse events straight to the knob's handlers and checks the value that arrives
 * at the bound parameter. A test attaches the knob, sets a starting value by automation, then
 * presses, drags and releases in that order. Positions are in the knob's own coordinates, with the
 * press at its centre. A step made by a click reaches the parameter through the message queue, so
 * those tests deliver pending messages before they read it.
 */
#include "KnobFixture.h"

using namespace juce;

namespace
{
const auto leftButton = ModifierKeys (ModifierKeys::leftButtonModifier);
}

using SliderMouse = KnobFixture;

TEST_F (SliderMouse, OnlyControlClickResetsToTheDefault)
{
    const std::pair<int, float> cases[] = { { ModifierKeys::ctrlModifier, 0.0f },
                                            { ModifierKeys::altModifier, 10.0f },
                                            { ModifierKeys::noModifiers, 10.0f } };
    attach ("paramIn");

    for (const auto& [keys, expected] : cases)
    {
        SCOPED_TRACE (keys);
        // Each case starts from 10 again, because the Control case leaves the parameter at 0.
        automate ("paramIn", 10.0f);
        // If automation had not moved the knob, a value of 0 below could pass for a reset.
        ASSERT_DOUBLE_EQ (knob.getValue(), 10.0);

        const auto mods = ModifierKeys (keys).withFlags (ModifierKeys::leftButtonModifier);
        knob.mouseDown (mouse (knob, centre, mods));
        // Checked before the release as well, so the reset has to happen on the press and the
        // release must not change it again.
        EXPECT_FLOAT_EQ (plainValue ("paramIn"), expected);

        knob.mouseUp (mouse (knob, centre, mods));
        EXPECT_FLOAT_EQ (plainValue ("paramIn"), expected);
    }
}

TEST_F (SliderMouse, ControlClickThenDragStaysAtTheDefault)
{
    attach ("paramIn");
    automate ("paramIn", 10.0f);
    const auto mods = ModifierKeys (ModifierKeys::ctrlModifier | ModifierKeys::leftButtonModifier);

    knob.mouseDown (mouse (knob, centre, mods));
    // 40 pixels upwards would add 16 dB in a plain drag, so a drag that took effect would be plain
    // to see.
    knob.mouseDrag (mouse (knob, { 50.0f, 10.0f }, mods, true));
    knob.mouseUp (mouse (knob, { 50.0f, 10.0f }, mods, true));

    EXPECT_FLOAT_EQ (plainValue ("paramIn"), 0.0f);
}

TEST_F (SliderMouse, DoubleClickDoesNotReset)
{
    attach ("paramIn");
    automate ("paramIn", 10.0f);

    // Calls the handler alone, without the presses that come before a real double click, so only
    // its own effect is measured.
    knob.mouseDoubleClick (mouse (knob, centre, leftButton));

    EXPECT_FLOAT_EQ (plainValue ("paramIn"), 10.0f);
}

TEST_F (SliderMouse, DragCoversTheRangeInAHundredPixels)
{
    attach ("paramIn");

    knob.mouseDown (mouse (knob, centre, leftButton));
    // y grows downwards, so going from 50 to 25 is 25 pixels up: a quarter of the 40 dB range, 10
    // dB.
    knob.mouseDrag (mouse (knob, { 50.0f, 25.0f }, leftButton, true));
    EXPECT_FLOAT_EQ (plainValue ("paramIn"), 10.0f);

    knob.mouseUp (mouse (knob, { 50.0f, 25.0f }, leftButton, true));
}

TEST_F (SliderMouse, ShiftDragMovesAtAFifthOfTheSpeedFromWhereTheValueIs)
{
    // Input gain: 40 dB over the slider's 100 pixels, 0.4 dB a pixel; each step is a drag
    // upwards by that many pixels, with or without Shift.
    struct Step { float pixelsUp; bool shift; };
    struct Case { const char* name; std::vector<Step> steps; float expected; };
    // With Shift a pixel is worth 0.08 dB, so 25 pixels give 2. Releasing Shift and moving 10 more
    // adds 4, for 6 in all, without a jump to what the whole distance would give at full speed. A
    // plain 25 followed by 25 with Shift gives 10 + 2 = 12.
    const Case cases[] = {
        { "plain",               { { 25.0f, false } },                  10.0f },
        { "shift",               { { 25.0f, true } },                   2.0f },
        { "shift then released", { { 25.0f, true }, { 10.0f, false } }, 6.0f },
        { "plain then shift",    { { 25.0f, false }, { 25.0f, true } }, 12.0f },
        { "shift down and back", { { 25.0f, true }, { -25.0f, true } }, 0.0f },
    };
    attach ("paramIn");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        automate ("paramIn", 0.0f);
        knob.mouseDown (mouse (knob, centre, leftButton));
        auto position = centre;

        for (const auto& step : c.steps)
        {
            // Events carry absolute positions, so the steps add up here. A negative step moves
            // back down.
            position.y -= step.pixelsUp;
            const auto mods = step.shift ? leftButton.withFlags (ModifierKeys::shiftModifier) : leftButton;
            knob.mouseDrag (mouse (knob, position, mods, true));
        }

        knob.mouseUp (mouse (knob, position, leftButton, true));
        EXPECT_FLOAT_EQ (plainValue ("paramIn"), c.expected);
    }
}

TEST_F (SliderMouse, DragIsIgnoredInsideADisabledParent)
{
    attach ("paramIn");

    knob.mouseDown (mouse (knob, centre, leftButton));
    // Disabled after the press, so the drag itself has to notice. The knob's own flag stays on,
    // and only a check that includes its parents sees the change.
    parent.setEnabled (false);
    knob.mouseDrag (mouse (knob, { 50.0f, 25.0f }, leftButton, true));
    knob.mouseUp (mouse (knob, { 50.0f, 25.0f }, leftButton, true));

    EXPECT_FLOAT_EQ (plainValue ("paramIn"), 0.0f);
}

TEST_F (SliderMouse, StepOnClickTogglesASwitch)
{
    knob.stepOnClick = true;
    attach ("paramClipMode");
    automate ("paramClipMode", 0.0f);

    // The third click shows that the switch goes on stepping after it has wrapped from its last
    // value to the first.
    for (const auto expected : { 1.0f, 0.0f, 1.0f })
    {
        click();
        EXPECT_DOUBLE_EQ (knob.getValue(), expected);
        deliverPendingMessages(); // the step reaches the parameter through a posted message
        EXPECT_FLOAT_EQ (plainValue ("paramClipMode"), expected);
    }
}

TEST_F (SliderMouse, StepOnClickIgnoresDragsAndDoubleClicks)
{
    knob.stepOnClick = true;
    attach ("paramClipMode");
    automate ("paramClipMode", 0.0f);

    knob.mouseDown (mouse (knob, centre, leftButton));
    // One pixel of movement with the dragged flag set is enough to make this a drag, so the
    // release must not step.
    knob.mouseUp (mouse (knob, { 50.0f, 51.0f }, leftButton, true));
    knob.mouseDoubleClick (mouse (knob, centre, leftButton));
    deliverPendingMessages();

    EXPECT_DOUBLE_EQ (knob.getValue(), 0.0);
    // A double click must not open the typing box either.
    EXPECT_FALSE (knob.valueEditor->isVisible());
}

TEST_F (SliderMouse, InsetHitAreaExcludesTheBorder)
{
    // The knob is 100 x 100, so insets of 20 and 30 leave x from 21 to 79 and y from 31 to 69. The
    // border lines themselves, such as x = 20 and x = 80, are outside.
    const std::tuple<int, int, bool> cases[] = { { 21, 31, true },  { 20, 50, false }, { 79, 50, true },
                                                 { 80, 50, false }, { 50, 69, true },  { 50, 70, false } };
    knob.hitInsetX = 20;
    knob.hitInsetY = 30;

    for (const auto& [x, y, hit] : cases)
    {
        knob.useInsetHitArea = true;
        EXPECT_EQ (knob.hitTest (x, y), hit) << x << ", " << y;

        // With the switch off the insets stay set but must not count, so the same points all hit.
        knob.useInsetHitArea = false;
        EXPECT_TRUE (knob.hitTest (x, y)) << x << ", " << y;
    }
}

TEST_F (SliderMouse, AttachmentBindsTheParameter)
{
    attach ("paramIn");

    EXPECT_EQ (knob.getParameter(), processor.parameters.getParameter ("paramIn"));
    // The return value is filled in with the parameter's default while JUCE's double-click reset
    // itself stays off.
    EXPECT_FALSE (knob.isDoubleClickReturnEnabled());
    EXPECT_DOUBLE_EQ (knob.getDoubleClickReturnValue(), 0.0);
}

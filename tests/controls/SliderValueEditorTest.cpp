/*
 * Exercises the text box that a double-click on a knob opens for typing a value. Each test starts
 * with the box open over a knob attached to "paramIn", which stands at 10, and with the whole text
 * selected. Keys go straight to the editor's key handler; Return, Escape or a move of focus then
 * ends the entry, and the box and the parameter's plain value are compared with what is expected.
 * Pending messages must be delivered after such an ending before the box is checked.
 */
#include "KnobFixture.h"

using namespace juce;

namespace
{
void type (TextEditor& editor, const String& keys)
{
    for (auto character : keys)
        editor.keyPressed (KeyPress (character, ModifierKeys(), character));
}

// The box hears of Return and Escape through a posted message.
void press (TextEditor& editor, int keyCode)
{
    editor.keyPressed (KeyPress (keyCode));
    deliverPendingMessages();
}
}

class SliderValueEditor : public KnobFixture
{
protected:
    void SetUp() override
    {
        attach ("paramIn");
        automate ("paramIn", 10.0f);
        // Keyboard focus needs a window on screen. A failure here ends the set-up and skips the
        // test body, so box() is not reached before a double-click has opened the editor.
        ASSERT_TRUE (showOnDesktop());
        knob.mouseDoubleClick (mouse (knob, centre, ModifierKeys (ModifierKeys::leftButtonModifier)));
        deliverPendingMessages();
    }

    TextEditor& box() { return *knob.valueEditor; }
};

TEST_F (SliderValueEditor, DoubleClickShowsTheValueSelectedInACentredBox)
{
    const auto text = knob.getTextFromValue (10.0);

    ASSERT_TRUE (box().isVisible());
    EXPECT_EQ (box().getParentComponent(), &parent);
    EXPECT_EQ (box().getBounds(), Rectangle<int> (130, 136, 40, 28));
    EXPECT_TRUE (text.contains ("10"));
    EXPECT_EQ (box().getText(), text);
    EXPECT_EQ (box().getHighlightedRegion(), Range<int> (0, text.length()));
    EXPECT_TRUE (box().hasKeyboardFocus (false));
}

TEST_F (SliderValueEditor, BoxIsCentredOnAScaledKnobAsShown)
{
    press (box(), KeyPress::escapeKey);
    knob.setTransform (AffineTransform::scale (0.5f));

    knob.mouseDoubleClick (mouse (knob, centre, ModifierKeys (ModifierKeys::leftButtonModifier)));

    // Halving moves the knob's centre from (150, 150) to (75, 75), but the box keeps its size of
    // 40 by 28: 75 - 20 = 55 and 75 - 14 = 61.
    EXPECT_EQ (box().getBounds(), Rectangle<int> (55, 61, 40, 28));
}

TEST_F (SliderValueEditor, ReturnAppliesTheTypedValueWithinTheRange)
{
    type (box(), "25");
    EXPECT_EQ (box().getText(), "25");
    EXPECT_FLOAT_EQ (plainValue ("paramIn"), 10.0f);

    press (box(), KeyPress::returnKey);

    EXPECT_FALSE (box().isVisible());
    // 25 lies above the range, so the value stops at its upper end, 20.
    EXPECT_FLOAT_EQ (plainValue ("paramIn"), 20.0f);
}

TEST_F (SliderValueEditor, ReturnWithoutANumberLeavesTheValue)
{
    // Refused characters typed over the selected text clear it; a lone sign or point is no number.
    const std::pair<const char*, String> cases[] = { { "emptied", {} }, { "only letters", "dB" }, { "a sign", "-" }, { "a point", "." } };

    for (const auto& [name, keys] : cases)
    {
        SCOPED_TRACE (name);
        knob.mouseDoubleClick (mouse (knob, centre, ModifierKeys (ModifierKeys::leftButtonModifier)));
        deliverPendingMessages();
        ASSERT_TRUE (box().isVisible());

        // With the whole text selected, one Delete empties the box.
        if (keys.isEmpty())
            box().keyPressed (KeyPress (KeyPress::deleteKey));
        else
            type (box(), keys);

        EXPECT_EQ (box().getText(), keys.containsAnyOf ("-.") ? keys : String());
        press (box(), KeyPress::returnKey);

        EXPECT_FALSE (box().isVisible());
        EXPECT_FLOAT_EQ (plainValue ("paramIn"), 10.0f);
    }
}

TEST_F (SliderValueEditor, TypedValueSnapsToTheParameterStep)
{
    type (box(), "-3.4");
    press (box(), KeyPress::returnKey);

    // -3.4 goes to the nearest step; rounding down would have given -4.
    EXPECT_FLOAT_EQ (plainValue ("paramIn"), -3.0f);
}

TEST_F (SliderValueEditor, EscapeLeavesTheValueAlone)
{
    // 5 differs from the starting 10, so a value applied by mistake would show.
    type (box(), "5");
    press (box(), KeyPress::escapeKey);

    EXPECT_FALSE (box().isVisible());
    EXPECT_FLOAT_EQ (plainValue ("paramIn"), 10.0f);
}

TEST_F (SliderValueEditor, LettersCannotBeTyped)
{
    type (box(), "1a2 dB");

    EXPECT_EQ (box().getText(), "12");
}

TEST_F (SliderValueEditor, FocusMovingElsewhereHidesTheBox)
{
    TextEditor elsewhere;
    parent.addAndMakeVisible (elsewhere);
    elsewhere.setBounds (0, 0, 50, 20);
    deliverPendingMessages();

    // The window system may move focus while the new editor appears; open the box afresh.
    knob.mouseDoubleClick (mouse (knob, centre, ModifierKeys (ModifierKeys::leftButtonModifier)));
    deliverPendingMessages();
    ASSERT_TRUE (box().isVisible());

    // The focus listeners hear of the move through a posted message.
    elsewhere.grabKeyboardFocus();
    deliverPendingMessages();

    EXPECT_FALSE (box().isVisible());
    EXPECT_FLOAT_EQ (plainValue ("paramIn"), 10.0f);
}

/*
 * Sends made-up mouse events to an image button bound to a bypass parameter and checks that the
 * two agree. Left clicks travel from the button to the parameter, and parameter changes come back
 * to the toggle state. Each test gets a fresh fixture, in which both start switched on.
 */
#include "KnobFixture.h"

using namespace juce;

namespace
{
const auto leftButton = ModifierKeys (ModifierKeys::leftButtonModifier);
const auto rightButton = ModifierKeys (ModifierKeys::rightButtonModifier);
}

class BypassButton : public ::testing::Test
{
protected:
    BypassButton()
    {
        button.setClickingTogglesState (true);
        button.setBounds (0, 0, 38, 38);
        button.setVisible (true);
    }

    void press (ModifierKeys mods)
    {
        button.mouseDown (mouse (button, { 19.0f, 19.0f }, mods, false, { 19.0f, 19.0f }));
    }

    void release (ModifierKeys mods)
    {
        button.mouseUp (mouse (button, { 19.0f, 19.0f }, mods, false, { 19.0f, 19.0f }));
    }

    void click (ModifierKeys mods)
    {
        press (mods);
        release (mods);
    }

    // Normalised value: 0.0 when the button is off, 1.0 when it is on.
    float bypassValue() { return processor.parameters.getParameter ("paramPunchBypass")->getValue(); }

    // The attachment uses the processor and the button, so it must be declared after them, which
    // also destroys it first.
    QuelmoraTarvokVeskAudioProcessor processor;
    VRXSimpleImageButton button;
    VRXSimpleImageButton::ButtonAttachment attachment { processor.parameters, "paramPunchBypass", button };
};

TEST_F (BypassButton, AttachmentBindsTheParameter)
{
    EXPECT_EQ (button.getParameter(), processor.parameters.getParameter ("paramPunchBypass"));
    EXPECT_TRUE (button.getToggleState());
}

TEST_F (BypassButton, RightClickChangesNothing)
{
    press (rightButton);
    // Checked before the release, which could hide a press that had been accepted.
    EXPECT_EQ (button.getState(), Button::buttonNormal);

    release (rightButton);

    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (button.getState(), Button::buttonNormal);
    EXPECT_FLOAT_EQ (bypassValue(), 1.0f);
}

TEST_F (BypassButton, LeftClickTogglesTheParameter)
{
    click (leftButton);
    EXPECT_FALSE (button.getToggleState());
    EXPECT_FLOAT_EQ (bypassValue(), 0.0f);

    click (leftButton);
    EXPECT_TRUE (button.getToggleState());
    EXPECT_FLOAT_EQ (bypassValue(), 1.0f);
}

TEST_F (BypassButton, FollowsAutomation)
{
    auto* parameter = processor.parameters.getParameter ("paramPunchBypass");

    // Leaves the button alone, so its toggle state can change only by following the parameter.
    parameter->setValueNotifyingHost (0.0f);
    EXPECT_FALSE (button.getToggleState());

    parameter->setValueNotifyingHost (1.0f);
    EXPECT_TRUE (button.getToggleState());
}

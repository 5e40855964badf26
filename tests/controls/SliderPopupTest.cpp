/*
 * Checks when the knob's value popup appears, what it says and when it goes. The fixture binds the
 * knob to a parameter and replaces its clock with a number that tests change, while popup timeouts
 * are triggered by calling the timer callback, so no test waits. Hiding, timing out and pressing
 * can each remove or replace the popup, so tests read the knob's pointer again after such a step
 * and check it before use.
 */
#include "KnobFixture.h"

using namespace juce;

namespace
{
const auto leftButton = ModifierKeys (ModifierKeys::leftButtonModifier);
}

class SliderPopup : public KnobFixture
{
protected:
    void SetUp() override
    {
        attach ("paramIn");
        knob.popupEnabled = true;
        knob.popupParent = &parent;
        // The lambda reads the member at each call, so changing now moves the knob's time at once.
        knob.clock = [this] { return now; }; // time passes only when a test says so
    }

    void move() { knob.mouseMove (mouse (knob, centre, {})); }

    // Sets the time of the last dismissal directly, which puts the knob at a chosen point of its
    // waiting period.
    void dismissedAgo (double milliseconds)
    {
        knob.lastPopupDismissal = now - milliseconds;
    }

    double now = 1.0e6;

    // Gives an empty string when there is no popup, so a comparison fails instead of following a
    // null pointer.
    String popupText() const { return knob.popup != nullptr ? knob.popup->text : String(); }
};

TEST_F (SliderPopup, HoverShowsTheValueInTheParent)
{
    move();

    ASSERT_NE (knob.popup, nullptr);
    EXPECT_EQ (knob.popup->getParentComponent(), &parent);
    EXPECT_TRUE (knob.popup->isVisible());
    EXPECT_EQ (popupText(), knob.getTextFromValue (0.0));
    EXPECT_TRUE (knob.popup->isTimerRunning());
    EXPECT_EQ (knob.popup->getTimerInterval(), 2000);
}

TEST_F (SliderPopup, HoverWaitsAQuarterSecondAfterADismissal)
{
    // 0 and 200 ms fall within the 250 ms wait, 300 is past it.
    const std::pair<double, bool> cases[] = { { 0.0, false }, { 200.0, false }, { 300.0, true } };

    for (const auto& [millisecondsAgo, shown] : cases)
    {
        knob.hidePopup();
        // Set after hidePopup, so that this time counts whatever hiding the popup recorded.
        dismissedAgo (millisecondsAgo);
        move();
        EXPECT_EQ (knob.popup != nullptr, shown) << millisecondsAgo;
    }
}

TEST_F (SliderPopup, HoverTimeoutRemovesThePopupAndRecordsTheTime)
{
    move();
    ASSERT_NE (knob.popup, nullptr);

    now += 2000.0;
    // The callback removes the very popup it is called on, so the pointer is dead afterwards.
    knob.popup->timerCallback();

    EXPECT_EQ (knob.popup, nullptr);
    EXPECT_EQ (knob.lastPopupDismissal, now);
}

TEST_F (SliderPopup, EachMoveRestartsTheHoverTimeout)
{
    knob.popupHoverTimeout = 400;
    move();
    ASSERT_NE (knob.popup, nullptr);
    // Kept only to compare addresses: the second move must reuse the popup, not build another.
    const auto* shown = knob.popup.get();

    // Starting a running JUCE timer again restarts its count; with the timer stopped, the
    // second move shows that it starts it.
    knob.popup->stopTimer();
    move();

    ASSERT_EQ (knob.popup.get(), shown);
    EXPECT_TRUE (knob.popup->isTimerRunning());
    EXPECT_EQ (knob.popup->getTimerInterval(), 400);
}

TEST_F (SliderPopup, NoTimeoutKeepsTheHoverPopup)
{
    knob.popupHoverTimeout = -1;
    move();

    ASSERT_NE (knob.popup, nullptr);
    EXPECT_FALSE (knob.popup->isTimerRunning());
}

TEST_F (SliderPopup, MouseExitRemovesThePopup)
{
    move();
    // x = 150 lies to the right of the 100-pixel-wide knob.
    knob.mouseExit (mouse (knob, { 150.0f, 50.0f }, {}));

    EXPECT_EQ (knob.popup, nullptr);
}

TEST_F (SliderPopup, EachPressShowsAFreshPopupRemovedOnRelease)
{
    move();
    // Becomes null when the component is deleted, which proves that the press destroyed the hover
    // popup and did not just hide it.
    Component::SafePointer<Component> hoverPopup (knob.popup.get());

    knob.mouseDown (mouse (knob, centre, leftButton));

    EXPECT_EQ (hoverPopup, nullptr);
    ASSERT_NE (knob.popup, nullptr);
    EXPECT_TRUE (knob.popup->isVisible());

    knob.mouseUp (mouse (knob, centre, leftButton));
    EXPECT_EQ (knob.popup, nullptr);
}

TEST_F (SliderPopup, TextFollowsTheValueDuringADrag)
{
    knob.mouseDown (mouse (knob, centre, leftButton));
    EXPECT_EQ (popupText(), knob.getTextFromValue (0.0));

    knob.mouseDrag (mouse (knob, { 50.0f, 25.0f }, leftButton, true));
    EXPECT_EQ (popupText(), knob.getTextFromValue (10.0));

    knob.mouseDrag (mouse (knob, { 50.0f, 10.0f }, leftButton, true));
    // Measured from the press point, 40 pixels up at 0.4 dB each make 16.
    EXPECT_EQ (popupText(), knob.getTextFromValue (16.0));
}

TEST_F (SliderPopup, FollowsAutomationWhileShown)
{
    move();
    // No mouse event follows, so the value change alone has to update the text.
    automate ("paramIn", -7.0f);

    EXPECT_EQ (popupText(), knob.getTextFromValue (-7.0));
}

TEST_F (SliderPopup, DisabledPopupNeverAppears)
{
    knob.popupEnabled = false;

    move();
    knob.mouseDown (mouse (knob, centre, leftButton));

    EXPECT_EQ (knob.popup, nullptr);
    // Ends the press, so the knob isn't left in the middle of a drag.
    knob.mouseUp (mouse (knob, centre, leftButton));
}

TEST_F (SliderPopup, BubblePointsAtTheKnobShrunkByTheInset)
{
    move();
    ASSERT_NE (knob.popup, nullptr);
    const auto withoutInset = knob.popup->getBounds();

    knob.hidePopup();
    // Without this the second move could fall within the quarter-second wait and show nothing.
    dismissedAgo (300.0);
    knob.popupInset = { 0, 20 };
    move();
    ASSERT_NE (knob.popup, nullptr);

    // The inset takes 20 pixels off the knob's top, so the bubble above it comes down by 20 and
    // keeps its size and x position.
    EXPECT_EQ (knob.popup->getBounds(), withoutInset.translated (0, 20));
    // The knob starts at 100 in the parent and is 100 wide, so its middle is 150. A top edge above
    // 100 places the bubble over the knob.
    EXPECT_EQ (withoutInset.getCentreX(), 150);
    EXPECT_LT (withoutInset.getY(), 100);
}

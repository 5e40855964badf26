/*
 * Works the plug-in's LV2 window as a user and a host would, with faked mouse input and port
 * values, and judges it by the recorded writes, touches and resize requests or by captured pixels.
 * SetUp opens the window on an active plug-in and waits until it is shown, since positions are
 * worked out from its real size. Reactions take several idle calls, so tests wait for an expected
 * one with idleUntil, and idle some more before checking that nothing was written back.
 */
#include "Lv2TestUi.h"
#include "SampleComparison.h"

#include <gtest/gtest.h>
#include <product/TarvokArtLayout.h>

namespace layout = TarvokArtLayout;

namespace
{
constexpr uint32_t clipPort = 5; // the control ports come in the parameters' order

class Lv2UiTest : public ::testing::Test
{
protected:
    // A failed ASSERT in here makes GoogleTest skip the test body, so tests can rely on a visible
    // window.
    void SetUp() override
    {
        // The window's size comes from the user's settings file: a fresh folder gives the default.
        settingsFolder = juce::File::createTempFile ("tarvok-lv2-ui");
        ASSERT_TRUE (settingsFolder.createDirectory());
        // Has to be set before the UI is created, which is when the window takes its size.
        setenv ("XDG_CONFIG_HOME", settingsFolder.getFullPathName().toRawUTF8(), 1);

        ASSERT_TRUE (plugin.wasCreated());
        plugin.activate();
        ui = std::make_unique<Lv2TestUi> (plugin);
        ASSERT_TRUE (ui->wasCreated());
        ASSERT_TRUE (ui->idleUntil ([&] { return ui->isShownAtRequestedSize(); })) << "the window did not appear";
        ui->idleFor (10);
    }

    void TearDown() override
    {
        // The UI was given the plug-in's handle, so it goes before the plugin member is destroyed.
        ui.reset();
        settingsFolder.deleteRecursively();
    }

    /** A point of the design's layout where the window shows it now. */
    juce::Point<int> onScreen (juce::Point<float> designPoint) const
    {
        // The scale comes from the window's present width, so points stay right after a resize: at
        // 0.42, a design x of 1000 lands on pixel 420.
        const auto scale = (float) ui->getWidgetBounds().getWidth() / (float) layout::windowWidth;
        return (designPoint * scale).roundToInt();
    }

    juce::Rectangle<int> clipKnobArea() const
    {
        const auto centre = onScreen (layout::centreOf (layout::clipKnob, layout::bigKnobSize));
        return juce::Rectangle<int> (80, 80).withCentre (centre);
    }

    /** Opens the size list with the size button and picks one entry, counted from the top. */
    void chooseSize (int entry, int numEntries)
    {
        // Counted beforehand, so a top-level window that is already open is not taken for the
        // list.
        const auto before = ui->findOtherTopLevelWindows().size();
        ui->click (onScreen (layout::centreOf (layout::sizeButton, 54)));
        // An ASSERT in a helper leaves only the helper; the calling test goes on to its own wait
        // for a resize request.
        ASSERT_TRUE (ui->idleUntil ([&] { return ui->findOtherTopLevelWindows().size() > before; })) << "no size list";

        // JUCE's menus take a click on an entry once they have highlighted it under the mouse,
        // and not in their first 250 ms.
        const auto openedAt = juce::Time::getMillisecondCounter();
        // The last window found is the topmost one, which is the list that just opened.
        const auto list = ui->findOtherTopLevelWindows().back();
        // Splits the list's height evenly: in a list 90 pixels high with 3 entries, entry 2 starts
        // at 60 and is 30 high.
        const auto entryArea = list.withTrimmedTop (list.getHeight() * entry / numEntries).withHeight (list.getHeight() / numEntries);
        // Taken before the mouse moves, so the highlight shows up as a change in these pixels.
        const auto unhighlighted = ui->capture (entryArea);
        ui->moveMouse (entryArea.getCentre());
        ASSERT_TRUE (ui->idleUntil ([&] { return ui->capture (entryArea) != unhighlighted
                                                  && juce::Time::getMillisecondCounter() > openedAt + 300; }))
            << "the entry was not highlighted";
        ui->click (entryArea.getCentre());
    }

    juce::File settingsFolder;
    // Members are destroyed in reverse order, so host outlives the plugin made from it.
    Lv2TestHost host;
    Lv2TestInstance plugin { host, TARVOK_LV2_URI, 48000.0, 512 };
    std::unique_ptr<Lv2TestUi> ui;
};
}

TEST_F (Lv2UiTest, OpensAtTheEditorsSizeAndAsksTheHostForIt)
{
    ASSERT_FALSE (ui->resizeRequests.empty());
    const auto bounds = ui->getWidgetBounds();
    EXPECT_EQ (ui->resizeRequests.back(), juce::Point<int> (bounds.getWidth(), bounds.getHeight()));
    EXPECT_EQ (bounds.getWidth(), juce::roundToInt (layout::windowWidth * 0.42f));
    EXPECT_TRUE (ui->writes.empty()) << "opening the window changed a control";
}

// Drags the knob 60 pixels upwards. The first touch must be a grab and the last a release, and no
// port but the clip's may be written.
TEST_F (Lv2UiTest, AKnobTurnedInTheWindowWritesItsPortInsideATouchGesture)
{
    const auto knob = clipKnobArea().getCentre();
    ui->drag (knob, knob.translated (0, -60));
    ASSERT_TRUE (ui->idleUntil ([&] { return ! ui->touches.empty() && ! ui->touches.back().grabbed; }));

    ASSERT_FALSE (ui->writes.empty());
    EXPECT_EQ (ui->touches.front().port, clipPort);
    EXPECT_TRUE (ui->touches.front().grabbed);
    EXPECT_EQ (ui->touches.back().port, clipPort);

    for (const auto& write : ui->writes)
    {
        EXPECT_EQ (write.port, clipPort);
        EXPECT_EQ (write.value, std::round (write.value)) << "Clip steps by whole percent";
    }

    const auto turnedTo = ui->writes.back().value;
    EXPECT_GT (turnedTo, 10.0f);
    EXPECT_LE (turnedTo, 100.0f);

    // The host passes the value to the port; the plug-in reads it and the window writes nothing back.
    const auto numWrites = ui->writes.size();
    plugin.setControl ("paramClip", turnedTo);
    // One short block lets the plug-in read the new port value; the idle calls after it give the
    // window time to send a wrong echo.
    plugin.run (64);
    ui->idleFor (20);
    EXPECT_EQ (ui->writes.size(), numWrites);
}

// A value sent by the host must not come back as a write or a touch, or the host would take it for
// the user's own move.
TEST_F (Lv2UiTest, AValueTheHostSendsMovesTheKnobAndIsNotWrittenBack)
{
    const auto before = ui->capture (clipKnobArea());
    ui->sendPortValue (clipPort, 90.0f);

    EXPECT_TRUE (ui->idleUntil ([&] { return ui->capture (clipKnobArea()) != before; })) << "the knob did not move";
    ui->idleFor (20);
    EXPECT_TRUE (ui->writes.empty());
    EXPECT_TRUE (ui->touches.empty());
}

TEST_F (Lv2UiTest, TheSizeListShrinksAndGrowsTheHostsWindow)
{
    const auto medium = ui->getWidgetBounds();
    const auto numRequests = ui->resizeRequests.size();

    chooseSize (0, 3);
    ASSERT_TRUE (ui->idleUntil ([&] { return ui->resizeRequests.size() > numRequests; })) << "no request after choosing Small";
    const auto small = ui->resizeRequests.back();
    EXPECT_LT (small.x, medium.getWidth());
    EXPECT_LT (small.y, medium.getHeight());
    // The small size has to be on screen before the next choice, because chooseSize finds the
    // button from the window's current width.
    ASSERT_TRUE (ui->idleUntil ([&] { return ui->isShownAtRequestedSize(); })) << "the window did not take the small size";

    chooseSize (2, 3);
    // Compares with the medium width instead of counting requests, so the small request already in
    // the list cannot end the wait.
    ASSERT_TRUE (ui->idleUntil ([&] { return ui->resizeRequests.back().x > medium.getWidth(); })) << "no request after choosing Large";
    EXPECT_GT (ui->resizeRequests.back().y, medium.getHeight());
    EXPECT_TRUE (ui->idleUntil ([&] { return ui->isShownAtRequestedSize(); })) << "the window did not take the large size";
    EXPECT_TRUE (ui->writes.empty());
}

TEST_F (Lv2UiTest, AWindowWhoseXConnectionIsClosedAsksToBeClosedAndThePluginPlaysOn)
{
    // The X server ends the window's connection, as xkill does; Xlib would end the process.
    // This process's window system has no display afterwards, so this test comes last.
    ui->killTheWindowsClient();
    ASSERT_TRUE (ui->idleUntil ([&] { return ! ui->idleOnce(); })) << "the window did not ask to be closed";
    ui.reset();

    juce::AudioBuffer<float> signal (2, 4800);
    for (int i = 0; i < signal.getNumSamples(); ++i)
        for (int channel = 0; channel < 2; ++channel)
            signal.setSample (channel, i, 1.5f * std::sin (0.05f * (float) (i + 7 * channel)));

    // This instance never had a window. Neither it nor plugin has processed a block in this test,
    // so both start from the same point and their outputs can be compared directly.
    Lv2TestInstance fresh { host, TARVOK_LV2_URI, 48000.0, 512 };
    fresh.activate();
    const auto expected = fresh.process (signal, 512);
    const auto output = plugin.process (signal, 512);

    juce::String difference;
    EXPECT_EQ (countDifferingSamples (output, expected, &difference), 0) << difference;
}

#include "EditorFixture.h"
#include "product/TarvokSoftwareOpenGL.h"

namespace
{
juce::AlertWindow* findAlertWindow()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i)))
            return alert;
    return nullptr;
}

bool dismiss (juce::AlertWindow* alert)
{
    alert->exitModalState (0);
    return pumpUntil ([] { return findAlertWindow() == nullptr; }); // the alert deletes itself asynchronously
}

struct CountingListener : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};
}

class EditorBehaviour : public EditorFixture {};

TEST_F (EditorBehaviour, HoveringAControlShowsItsHelpAndLeavingItClearsTheLine)
{
    auto& e = openEditor();

    struct Case { juce::Component* component; const char* text; };
    const Case cases[] = {
        { &e.clipKnob,            "Boosts your signal into a hard or soft clipper." },
        { &e.clipModeSwitch,      "Boosts your signal into a hard or soft clipper." },
        { &e.punchKnob,           "Increase to give your sound a punchier attack." },
        { &e.inputKnob,           "Input gain of the signal." },
        { &e.outputKnob,          "Output gain of the signal." },
        { &e.mixKnob,             "Controls the dry/wet signal." },
        { &e.inputClipIndicator,  "Clipping Indicator - Click to Reset." },
        { &e.outputClipIndicator, "Clipping Indicator - Click to Reset." },
    };

    const auto overBackground = design (893, 120); // an empty part of the picture

    for (const auto& c : cases)
    {
        moveMouse (overBackground);
        moveMouse (centreOf (*c.component));
        EXPECT_EQ (e.helpLabel.getText(), c.text);
        moveMouse (overBackground);
        EXPECT_EQ (e.helpLabel.getText(), "") << c.text;
    }

    // Arriving on the background from outside the window leaves the line as it is.
    moveMouse ({ -50.0f, -50.0f });
    e.helpLabel.setText ("kept", juce::dontSendNotification);
    moveMouse (overBackground);
    EXPECT_EQ (e.helpLabel.getText(), "kept");
}

TEST_F (EditorBehaviour, SettingsMenuOffersTheManualAndTheVersionLine)
{
    auto& e = openEditor();

    juce::PopupMenu::MenuItemIterator items (e.settingsMenu);
    ASSERT_TRUE (items.next());
    EXPECT_EQ (items.getItem().text, "Open manual");
    EXPECT_TRUE (items.getItem().isEnabled);
    ASSERT_TRUE (items.next());
    EXPECT_TRUE (items.getItem().isSeparator);
    ASSERT_TRUE (items.next());
    const auto& version = items.getItem();
    EXPECT_EQ (version.text, juce::String (juce::AudioProcessor::getWrapperTypeDescription (processor.wrapperType))
                                 + " 64-bit v1.1.0");
    EXPECT_EQ (version.itemID, -1);
    EXPECT_FALSE (version.isEnabled);
    EXPECT_EQ (version.colour, juce::Colours::grey);
    EXPECT_FALSE (items.next());

    click (centreOf (e.settingsButton));
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus()); // the click opened it
}

TEST_F (EditorBehaviour, TheSizeButtonOpensAndClosesTheSizeList)
{
    auto& e = openEditor();

    click (centreOf (e.sizeButton));
    EXPECT_TRUE (e.guiSizeBox.isPopupActive());

    click (centreOf (e.sizeButton));
    // The list tells the box that it closed through a posted message.
    EXPECT_TRUE (pumpUntil ([&e] { return ! e.guiSizeBox.isPopupActive(); }));
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());
    EXPECT_FLOAT_EQ (e.uiScale, 0.42f);
}

TEST_F (EditorBehaviour, OpeningAMissingManualWarnsInsteadOfOpening)
{
    auto& e = openEditor();
    const auto folderInItsPlace = configRoot.getChildFile ("Manual.pdf");
    ASSERT_TRUE (folderInItsPlace.createDirectory());

    for (const auto& manual : { configRoot.getChildFile ("absent.pdf"), folderInItsPlace, juce::File() })
    {
        SCOPED_TRACE (manual.getFullPathName());
        e.manualFile = manual;
        juce::PopupMenu::MenuItemIterator items (e.settingsMenu);
        ASSERT_TRUE (items.next());
        items.getItem().action();

        auto* alert = findAlertWindow();
        ASSERT_NE (alert, nullptr);
        EXPECT_EQ (alert->getName(), "Warning");
        EXPECT_EQ (alert->getDescription(), "Warning. Help file does not exist!");
        ASSERT_TRUE (dismiss (alert));
    }

    // An existing manual is handed to the system; nothing is shown whatever the system does with it.
    e.manualFile = configRoot.getChildFile ("Quelmora Tarvok Vesk Manual.pdf");
    ASSERT_TRUE (e.manualFile.replaceWithText ("%PDF-1.4"));
    e.openManual();
    EXPECT_EQ (findAlertWindow(), nullptr);
}

TEST_F (EditorBehaviour, ManualIsLookedUpInTheUserDataFolderThenTheSystemOnes)
{
    const auto dataHome = configRoot.getChildFile ("data-home");
    const auto systemA = configRoot.getChildFile ("system-a");
    const auto systemB = configRoot.getChildFile ("system-b");
    setenv ("XDG_DATA_HOME", dataHome.getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_DATA_DIRS", (systemA.getFullPathName() + ":" + systemB.getFullPathName()).toRawUTF8(), 1);
    const juce::String name ("Quelmora Tarvok Vesk Manual.pdf");

    EXPECT_EQ (openEditor().manualFile, dataHome.getChildFile ("Quelmora").getChildFile (name)); // none installed
    closeEditor();

    ASSERT_TRUE (systemB.getChildFile ("Quelmora").getChildFile (name).create());
    EXPECT_EQ (openEditor().manualFile, systemB.getChildFile ("Quelmora").getChildFile (name));
    closeEditor();

    ASSERT_TRUE (dataHome.getChildFile ("Quelmora").getChildFile (name).create());
    EXPECT_EQ (openEditor().manualFile, dataHome.getChildFile ("Quelmora").getChildFile (name));

    unsetenv ("XDG_DATA_HOME");
    unsetenv ("XDG_DATA_DIRS");
}

TEST_F (EditorBehaviour, LavaKeepsMovingWhenSilentAndGlowsWithTheOutput)
{
    auto& e = openEditor();

    // Reference phase steps: slow below pi/2, fast up to 2, slow again, wrapped at pi.
    auto nextPhase = [] (float phase)
    {
        phase += (phase > juce::MathConstants<float>::halfPi && phase <= 2.0f) ? 0.2f : 0.05f;
        return std::fmod (phase, juce::MathConstants<float>::pi);
    };

    setLevels (0.0f, 0.0f);
    float phase = 0.0f, lowest = 1.0f, highest = 0.0f;

    for (int i = 0; i < 120; ++i)
    {
        tick();
        phase = nextPhase (phase);
        ASSERT_NEAR (e.animationPhase, phase, 1.0e-4f) << i;
        ASSERT_NEAR (e.lavaAnimation->value, 0.3f * std::abs (std::sin (phase)), 1.0e-4f) << i;
        lowest = juce::jmin (lowest, e.lavaAnimation->value);
        highest = juce::jmax (highest, e.lavaAnimation->value);
    }

    EXPECT_EQ (e.lavaLevel, 0.0f);
    EXPECT_LT (lowest, 0.05f);
    EXPECT_GT (highest, 0.29f);
    EXPECT_EQ (e.glowOverlay.getAlpha(), 0.0f);

    // Full-scale output: lava level and glow open at 0.4 per tick.
    setLevels (0.0f, 1.0f);
    tick();
    EXPECT_NEAR (e.lavaLevel, 0.4f, 1.0e-5f);
    EXPECT_NEAR (e.glowLevel, 0.4f, 1.0e-5f);
    EXPECT_NEAR (e.glowOverlay.getAlpha(), 102.0f / 255.0f, 1.0e-6f);
    tick();
    EXPECT_NEAR (e.lavaLevel, 0.64f, 1.0e-5f);
    EXPECT_NEAR (e.glowLevel, 0.64f, 1.0e-5f);
    EXPECT_NEAR (e.lavaAnimation->value, juce::jmin (1.0f, 0.64f + 0.3f * std::abs (std::sin (e.animationPhase))), 1.0e-5f);

    // Output at 0.0625: targets 0.5 for the lava (fourth root) and 0.25 for the glow (square root);
    // both are falling, the lava by 0.08 and the glow by 0.04 per tick.
    setLevels (0.0f, 0.0625f);
    tick();
    EXPECT_NEAR (e.lavaLevel, 0.92f * 0.64f + 0.08f * 0.5f, 1.0e-5f);
    EXPECT_NEAR (e.glowLevel, 0.96f * 0.64f + 0.04f * 0.25f, 1.0e-5f);
    EXPECT_NEAR (e.glowOverlay.getAlpha(), (float) juce::roundToInt (255.0f * e.glowLevel) / 255.0f, 1.0e-6f);

    // A loud output over 1.0 never pushes the lava or the glow past their ends.
    setLevels (0.0f, 4.0f);
    tick (20);
    EXPECT_EQ (e.lavaAnimation->value, 1.0f);
    EXPECT_EQ (e.glowLevel, 1.0f);
    EXPECT_EQ (e.glowOverlay.getAlpha(), 1.0f);
}

TEST_F (EditorBehaviour, EditorVisibleFollowsTheWindowAndChangeMessagesStopWhenItCloses)
{
    CountingListener listener;
    processor.addChangeListener (&listener);
    juce::AudioBuffer<float> block (2, 256);
    block.clear();

    auto processAndDeliver = [&]
    {
        listener.count = 0;
        ProcessorHarness::processInBlocks (processor, block, 256);
        EXPECT_TRUE (letTimersCallBack (TarvokChangeMessagePump::intervalMs));
        return listener.count;
    };

    EXPECT_EQ (processAndDeliver(), 0); // no editor yet

    auto& e = openEditor();
    EXPECT_TRUE (processor.editorVisible.load());
    EXPECT_GE (processAndDeliver(), 1);

    e.setVisible (false);
    EXPECT_FALSE (processor.editorVisible.load());
    EXPECT_EQ (processAndDeliver(), 0);

    e.setVisible (true);
    EXPECT_TRUE (processor.editorVisible.load());

    closeEditor();
    EXPECT_FALSE (processor.editorVisible.load());
    EXPECT_EQ (processAndDeliver(), 0);
    processor.removeChangeListener (&listener);
}

TEST_F (EditorBehaviour, UnderSoftwareOpenGLTheWindowMovesToJucesOwnRendererAndLaterWindowsStayThere)
{
    auto& first = openEditor();

    // Unless an earlier window of this program met the software driver already, work handed to
    // the render thread runs once its context exists and the editor has seen which driver it
    // got; the next tick acts on that.
    if (first.openGLContext.isAttached())
    {
        const auto contextMade = std::make_shared<std::atomic<bool>> (false);
        first.openGLContext.executeOnGLThread ([contextMade] (juce::OpenGLContext&) { *contextMade = true; }, false);
        ASSERT_TRUE (pumpUntil ([contextMade] { return contextMade->load(); })) << "no OpenGL context was made";
        tick();
    }

    if (first.openGLContext.isAttached())
        GTEST_SKIP() << "this OpenGL driver draws in hardware";

    closeEditor();
    auto& second = openEditor();
    EXPECT_FALSE (second.openGLContext.isAttached());

    const auto picture = second.createComponentSnapshot (second.getLocalBounds());
    EXPECT_NE (picture.getPixelAt (375, 60), juce::Colour (juce::Colours::black)); // the panel, not the bare window
}

TEST_F (EditorBehaviour, OnADisplayWithoutDirectRenderingNoWindowAttachesOpenGL)
{
    // Xvfb, where the tests run, offers Mesa no direct rendering: its OpenGL would be llvmpipe.
    if (! TarvokSoftwareOpenGL::isAllThisDisplayOffers())
        GTEST_SKIP() << "this display offers direct rendering";

    EXPECT_FALSE (openEditor().openGLContext.isAttached());
}

#include "EditorFixture.h"
#include "ResidentMemory.h"
#include <thread>

class EditorLifecycle : public EditorFixture {};

TEST_F (EditorLifecycle, OpeningAndClosingFiftyTimesWhileAudioRunsLeavesNothingBehind)
{
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };

    std::thread audio ([&]
    {
        constexpr int blockSize = 256;
        auto loud = ProcessorHarness::noiseBuffer (2, blockSize, 1.5f, 7);
        juce::MidiBuffer midi;
        while (running.load())
        {
            auto block = loud;
            processor.processBlock (block, midi);
            ++blocks;
            // A host's audio thread waits for its device between blocks; spinning would only
            // take the cores from the window and its decoding threads.
            std::this_thread::sleep_for (std::chrono::microseconds (blockSize * 1000000 / 48000));
        }
    });

    const auto desktopComponentsBefore = juce::Desktop::getInstance().getNumComponents();
    long residentAfterWarmUp = 0;

    // Each window stays open until the audio thread has processed blocks while it was open.
    auto audioRanWhileOpen = true;
    for (int i = 0; i < 50 && audioRanWhileOpen; ++i)
    {
        auto& e = openEditor();
        e.guiSizeBox.setSelectedId (1 + i % 3, juce::sendNotificationSync);
        tick (2);
        e.repaint();
        const auto blocksBefore = blocks.load();
        audioRanWhileOpen = pumpUntil ([&] { return blocks.load() >= blocksBefore + 2; });
        closeEditor();

        if (i == 4)
            residentAfterWarmUp = residentKilobytes();
    }

    running.store (false);
    audio.join();
    deliverPendingMessages();

    EXPECT_TRUE (audioRanWhileOpen);
    EXPECT_FALSE (processor.editorVisible.load());
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), desktopComponentsBefore);
    EXPECT_EQ (processor.getActiveEditor(), nullptr);
    // 45 more windows, each holding several megabytes of decoded images while open.
    // AddressSanitizer keeps freed memory in quarantine, so growth means nothing there;
    // its own leak check covers that build.
   #if ! TARVOK_ADDRESS_SANITIZER
    EXPECT_LT (residentKilobytes() - residentAfterWarmUp, 20 * 1024);
   #endif
}

TEST_F (EditorLifecycle, ReopeningRegistersNothingAgainAndEverySizeHasImagesMadeForIt)
{
    openEditor (false);
    closeEditor();
    auto& images = *juce::VRXImageLoader::getInstance();
    const auto entries = images.getNumEntries();

    auto& e = openEditor (false);
    EXPECT_EQ (images.getNumEntries(), entries);

    for (int id = 1; id <= 3; ++id)
    {
        const auto scale = e.guiSizes[id].scale;

        for (const auto& name : TarvokArtworkImages::allNames())
            EXPECT_FLOAT_EQ (images.getImageScale (name, scale), scale) << name << " at " << scale;
    }
}

TEST_F (EditorLifecycle, OnADisplayOfTwiceTheDensityTheWindowDrawsImagesMadeForItsScale)
{
    // JUCE's displays take the desktop's scale factor in, as they do a denser screen's.
    struct DenserDisplay
    {
        DenserDisplay() { juce::Desktop::getInstance().setGlobalScaleFactor (2.0f); }
        ~DenserDisplay() { juce::Desktop::getInstance().setGlobalScaleFactor (1.0f); }
    } denserDisplay;

    auto& e = openEditor (false);
    const auto bigKnobFrame = TarvokArtLayout::bigKnobSize;

    // Medium has no copy made for 0.84: the full-resolution images are reduced to it; Large
    // at 1.0 draws the full-resolution images themselves. (Small at 0.72 takes Medium's path.)
    for (const auto& [id, scale] : { std::pair { 2, 0.84f }, std::pair { 3, 1.0f } })
    {
        SCOPED_TRACE (scale);
        e.guiSizeBox.setSelectedId (id, juce::sendNotificationSync);
        const auto reducedFrame = juce::roundToInt ((float) bigKnobFrame * scale);

        EXPECT_EQ (e.bigKnobLookAndFeel->stripImage.getWidth(), reducedFrame);
        EXPECT_EQ (e.bigKnobLookAndFeel->stripImage.getHeight(), reducedFrame * TarvokArtLayout::knobFrames);
        EXPECT_EQ (e.background.getImage().getWidth(), juce::roundToInt ((float) TarvokArtLayout::windowWidth * scale));
    }

    closeEditor();
}

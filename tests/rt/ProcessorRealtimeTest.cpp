#include <gtest/gtest.h>
#include "MessagePump.h"
#include "ProcessorHarness.h"
#include "RealtimeGuardedTest.h"

#include <thread>

using namespace ProcessorHarness;

namespace
{
constexpr int largestPreparedBlock = 4096;

struct NamedLayout
{
    const char* name;
    juce::AudioProcessor::BusesLayout layout;
    int hostChannels;
};

const NamedLayout layouts[] = {
    { "mono", mono(), 1 },
    { "mono to stereo", monoToStereo(), 2 },
    { "stereo", stereo(), 2 },
};

bool isFiniteAndNormal (float sample)
{
    return std::isfinite (sample) && std::fpclassify (sample) != FP_SUBNORMAL;
}

/** Drives one processor as a host's audio thread does, every call inside a real-time region.
    Buffers are made up front, so that the test's own bookkeeping never runs in a region. */
class AudioThreadDriver
{
public:
    explicit AudioThreadDriver (QuelmoraTarvokVeskAudioProcessor& processorToDrive, int hostChannels)
        : processor (processorToDrive),
          source (noiseBuffer (hostChannels, 2 * largestPreparedBlock, 1.5f, 7)),
          host (hostChannels, 2 * largestPreparedBlock)
    {
    }

    /** Processes one block of numSamples; returns false when an output sample is not a
        finite, normal number or exceeds limit in magnitude. */
    bool process (int numSamples, bool bypassed, float limit = std::numeric_limits<float>::max())
    {
        const auto offset = (position++ * 31) % (source.getNumSamples() - numSamples + 1);

        for (int channel = 0; channel < host.getNumChannels(); ++channel)
            host.copyFrom (channel, 0, source, channel, offset, numSamples);

        juce::AudioBuffer<float> block (host.getArrayOfWritePointers(), host.getNumChannels(), 0, numSamples);
        {
            RealtimeGuard::Scope realtime;

            if (bypassed)
                processor.processBlockBypassed (block, midi);
            else
                processor.processBlock (block, midi);
        }

        for (int channel = 0; channel < block.getNumChannels(); ++channel)
            for (int i = 0; i < numSamples; ++i)
                if (const auto sample = block.getSample (channel, i); ! isFiniteAndNormal (sample) || std::abs (sample) > limit)
                    return false;

        return true;
    }

private:
    QuelmoraTarvokVeskAudioProcessor& processor;
    juce::AudioBuffer<float> source, host;
    juce::MidiBuffer midi;
    int position = 0;
};

/** Changes parameters at random on its own thread, as host automation or a control
    surface does, until destroyed: a thousand changes a second, more than any host sends.
    Without a pause, an open window's message thread, which delivers an update for each
    change, would never find its queue empty on a slow or busy machine, and JUCE's message
    loop delivers until it is. */
class AutomationThread
{
public:
    AutomationThread (QuelmoraTarvokVeskAudioProcessor& processor, juce::int64 seed)
        : worker ([&processor, seed, this]
          {
              juce::Random random (seed);
              const auto& parameters = processor.getParameters();

              while (! stop.load())
              {
                  parameters[random.nextInt (parameters.size())]->setValueNotifyingHost (random.nextFloat());
                  changes.fetch_add (1);
                  std::this_thread::sleep_for (std::chrono::milliseconds (1));
              }
          })
    {
    }

    ~AutomationThread()
    {
        stop = true;
        worker.join();
    }

    std::atomic<int> changes { 0 };

private:
    std::atomic<bool> stop { false };
    std::thread worker;
};

class ProcessorRealtimeTest : public RealtimeGuardedTest
{
protected:
    /** Block lengths a host may send after preparing for maxBlock: the edges, empty
        blocks, odd sizes and up to twice the announced maximum. */
    static std::vector<int> blockLengthsFor (int maxBlock)
    {
        std::vector<int> lengths;
        for (auto length : { maxBlock, 1, 2 * maxBlock, maxBlock + 1, 0, 2 * maxBlock - 1, maxBlock / 2 + 3, 3, maxBlock })
            lengths.push_back (juce::jlimit (0, 2 * maxBlock, length));
        return lengths;
    }
};
}

TEST_F (ProcessorRealtimeTest, EveryLayoutBlockSizeAndSampleRate)
{
    const int preparedSizes[] = { 1, 7, 64, 512, largestPreparedBlock };
    const double sampleRates[] = { 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0, 384000.0 };

    for (const auto& layout : layouts)
    {
        QuelmoraTarvokVeskAudioProcessor processor;
        AudioThreadDriver driver (processor, layout.hostChannels);
        setPlain (processor, TarvokParameters::punch, 100.0f);
        setPlain (processor, TarvokParameters::clip, 100.0f);
        int combination = 0;

        for (auto maxBlock : preparedSizes)
        {
            for (auto sampleRate : sampleRates)
            {
                setPlain (processor, TarvokParameters::clipMode, (float) (combination++ % 2));
                processor.releaseResources();
                prepare (processor, layout.layout, sampleRate, maxBlock);

                // The clip stage runs at 100 % mix and 0 dB output: its ceiling bounds everything.
                for (auto length : blockLengthsFor (maxBlock))
                    ASSERT_TRUE (driver.process (length, false, 0.99f))
                        << layout.name << ", prepared " << maxBlock << " at " << sampleRate << " Hz, block " << length;
            }
        }
    }
}

TEST_F (ProcessorRealtimeTest, HotInputAtFullSettingsStaysFiniteAndWithinTheCeiling)
{
    // Floating-point hosts pass peaks far above full scale; with every gain at its top the
    // curves then see values near a million, where no stage may overflow.
    struct Case { float inputPeak; float clipMode; };
    const Case cases[] = { { 1.0f, 0.0f }, { 4.0f, 0.0f }, { 16.0f, 0.0f }, { 16.0f, 1.0f }, { 100.0f, 0.0f }, { 100.0f, 1.0f } };

    for (const auto& c : cases)
    {
        QuelmoraTarvokVeskAudioProcessor processor;
        prepare (processor, stereo(), 44100.0, 512);
        setPlain (processor, TarvokParameters::input, 20.0f);
        setPlain (processor, TarvokParameters::punch, 100.0f);
        setPlain (processor, TarvokParameters::clip, 100.0f);
        setPlain (processor, TarvokParameters::clipMode, c.clipMode);

        // A square wave: every edge is a transient that the punch stage lifts.
        juce::AudioBuffer<float> buffer (2, 44100);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (channel, i, (i / 200) % 2 == 0 ? c.inputPeak : -c.inputPeak);

        {
            RealtimeGuard::Scope realtime;
            processInBlocks (processor, buffer, 511);
        }

        int faults = 0;
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                faults += ! isFiniteAndNormal (buffer.getSample (channel, i)) || std::abs (buffer.getSample (channel, i)) > 0.99f;

        EXPECT_EQ (faults, 0) << "input peak " << c.inputPeak << ", clip mode " << c.clipMode;
    }
}

TEST_F (ProcessorRealtimeTest, OneNonFiniteInputSampleDoesNotStick)
{
    // A broken plug-in before ours may send a NaN or an infinity once; every feedback
    // stage (envelopes, oversampling filters) must be clean again by the next block.
    const float poisons[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity() };

    for (auto poison : poisons)
    {
        for (auto clipMode : { 0.0f, 1.0f })
        {
            QuelmoraTarvokVeskAudioProcessor processor;
            prepare (processor, stereo(), 48000.0, 256);
            setPlain (processor, TarvokParameters::punch, 60.0f);
            setPlain (processor, TarvokParameters::clip, 50.0f);
            setPlain (processor, TarvokParameters::mix, 70.0f);
            setPlain (processor, TarvokParameters::clipMode, clipMode);

            auto poisoned = noiseBuffer (2, 256, 0.5f, 21);
            poisoned.setSample (0, 100, poison);
            poisoned.setSample (1, 37, poison);
            auto clean = noiseBuffer (2, 256 * 20, 0.5f, 22);

            {
                RealtimeGuard::Scope realtime;
                processInBlocks (processor, poisoned, 256);
                processInBlocks (processor, clean, 256);
            }

            int faults = 0;
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < clean.getNumSamples(); ++i)
                    faults += ! isFiniteAndNormal (clean.getSample (channel, i));

            EXPECT_EQ (faults, 0) << "after " << poison << " with clip mode " << clipMode;
        }
    }
}

TEST_F (ProcessorRealtimeTest, BypassedProcessingInEveryLayout)
{
    for (const auto& layout : layouts)
    {
        QuelmoraTarvokVeskAudioProcessor processor;
        AudioThreadDriver driver (processor, layout.hostChannels);
        prepare (processor, layout.layout, 44100.0, 512);

        for (auto length : blockLengthsFor (512))
        {
            EXPECT_TRUE (driver.process (length, true)) << layout.name;
            EXPECT_TRUE (driver.process (length, false, 0.99f)) << layout.name;
        }
    }
}

TEST_F (ProcessorRealtimeTest, EveryParameterChangedOnTheAudioThreadBetweenBlocks)
{
    // Hosts deliver automation on the audio thread just before the block it belongs to,
    // so the processor's handler runs inside the region too.
    QuelmoraTarvokVeskAudioProcessor processor;
    AudioThreadDriver driver (processor, 2);
    prepare (processor, stereo(), 48000.0, 256);

    std::vector<juce::String> ids (TarvokParameters::allIds.begin(), TarvokParameters::allIds.end());
    std::vector<juce::NormalisableRange<float>> ranges;
    for (const auto& id : ids)
        ranges.push_back (processor.parameters.getParameterRange (id));

    juce::Random random (11);

    for (int block = 0; block < 400; ++block)
    {
        // Every combination of both stage switches and both clip modes, eight blocks each.
        const auto combination = block / 8;
        const float switches[] = { (float) (combination & 1), (float) ((combination >> 1) & 1), (float) ((combination >> 2) & 1) };
        std::vector<float> values;
        for (const auto& range : ranges)
            values.push_back (range.convertFrom0to1 (random.nextFloat()));
        values[4] = switches[0]; // "paramPunchBypass"
        values[6] = switches[1]; // "paramClipMode"
        values[7] = switches[2]; // "paramClipBypass"

        {
            RealtimeGuard::Scope realtime;
            for (size_t index = 0; index < ids.size(); ++index)
                processor.parameterChanged (ids[index], values[index]);
        }

        ASSERT_TRUE (driver.process (1 + random.nextInt (512), false)) << "block " << block;
    }
}

TEST_F (ProcessorRealtimeTest, EveryParameterChangedFromAnotherThreadWhileProcessing)
{
    QuelmoraTarvokVeskAudioProcessor processor;
    AudioThreadDriver driver (processor, 2);
    prepare (processor, stereo(), 44100.0, 512);
    juce::Random random (12);

    AutomationThread automation (processor, 13);

    for (int block = 0; block < 1500 || automation.changes.load() < 100; ++block)
        ASSERT_TRUE (driver.process (random.nextInt (1025), random.nextInt (10) == 0)) << "block " << block;
}

TEST_F (ProcessorRealtimeTest, StateRestoredFromAnotherThreadWhileProcessing)
{
    std::vector<juce::MemoryBlock> states;
    for (auto [punch, clip, mode] : { std::tuple { 100.0f, 100.0f, 0.0f }, std::tuple { 0.0f, 30.0f, 1.0f } })
    {
        QuelmoraTarvokVeskAudioProcessor source;
        setPlain (source, TarvokParameters::punch, punch);
        setPlain (source, TarvokParameters::clip, clip);
        setPlain (source, TarvokParameters::clipMode, mode);
        setPlain (source, TarvokParameters::clipBypass, (float) (mode == 0.0f));
        states.emplace_back();
        source.getStateInformation (states.back());
    }

    QuelmoraTarvokVeskAudioProcessor processor;
    AudioThreadDriver driver (processor, 2);
    prepare (processor, monoToStereo(), 96000.0, 1024);

    std::atomic<bool> stop { false };
    std::atomic<int> restores { 0 };
    std::thread stateThread ([&]
    {
        for (size_t index = 0; ! stop.load(); ++index)
        {
            const auto& state = states[index % states.size()];
            processor.setStateInformation (state.getData(), (int) state.getSize());
            juce::MemoryBlock saved;
            processor.getStateInformation (saved);
            restores.fetch_add (1);
        }
    });

    juce::Random random (14);
    for (int block = 0; block < 1500 || restores.load() < 50; ++block)
        if (! driver.process (1 + random.nextInt (2048), false))
        {
            ADD_FAILURE() << "non-finite output in block " << block;
            break;
        }

    stop = true;
    stateThread.join();
}

TEST_F (ProcessorRealtimeTest, VisibleEditorOnlyRaisesAFlagThatTheMessageThreadTurnsIntoAChangeMessage)
{
    struct CountingListener : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    };

    QuelmoraTarvokVeskAudioProcessor processor;
    CountingListener listener;
    processor.addChangeListener (&listener);
    AudioThreadDriver driver (processor, 2);
    prepare (processor, stereo(), 44100.0, 512);

    processor.setEditorVisible (true);
    std::atomic<bool> audioOk { true };
    std::thread audio ([&]
    {
        for (int block = 0; block < 200; ++block)
            if (! driver.process (512, false))
                audioOk = false;
    });
    audio.join();
    EXPECT_TRUE (audioOk);

    // The 200 blocks all asked before the message thread ran once: they arrive as one message,
    // however often the pump's timer calls back afterwards.
    ASSERT_TRUE (letTimersCallBack (TarvokChangeMessagePump::intervalMs));
    ASSERT_TRUE (letTimersCallBack (TarvokChangeMessagePump::intervalMs));
    EXPECT_EQ (listener.count, 1);

    processor.setEditorVisible (false);
    driver.process (512, false);
    ASSERT_TRUE (letTimersCallBack (TarvokChangeMessagePump::intervalMs));
    EXPECT_EQ (listener.count, 1);

    processor.removeChangeListener (&listener);
}

TEST_F (ProcessorRealtimeTest, OpenEditorTicksOnTheMessageThreadWhileAudioRuns)
{
    QuelmoraTarvokVeskAudioProcessor processor;
    prepare (processor, stereo(), 48000.0, 480);
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    editor->addToDesktop (0);
    editor->setVisible (true);

    std::atomic<bool> stop { false }, audioOk { true };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&]
    {
        AudioThreadDriver driver (processor, 2);
        juce::Random random (15);

        while (! stop.load())
        {
            if (! driver.process (1 + random.nextInt (960), false))
                audioOk = false;
            ++blocks;
            std::this_thread::sleep_for (std::chrono::milliseconds (2)); // outside the region: a host's pacing
        }
    });

    // The window ticks forty times while blocks and automation keep coming.
    AutomationThread automation (processor, 16);
    auto ticked = true;
    for (int tick = 0; tick < 40 && ticked; ++tick)
        ticked = letTimersCallBack (juce::VRXAudioProcessorEditorBase::tickIntervalMs);
    const auto ran = pumpUntil ([&] { return blocks.load() >= 200 && automation.changes.load() >= 200; });

    stop = true;
    audio.join();
    editor.reset();
    EXPECT_TRUE (ticked && ran);
    EXPECT_TRUE (audioOk);
}

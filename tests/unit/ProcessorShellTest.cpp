/*
 * Drives complete processor instances through the calls a host makes and compares the audio, the
 * public level fields and the chain's pending targets with expected results. The audio tests share
 * one path: construct, prepare with a layout, sample rate and maximum block size, set parameters
 * in plain units, process in place, then compare with a copy taken beforehand. Because processing
 * overwrites its buffer and leaves state in the instance, comparisons use separate instances and
 * fresh copies of the input. The last two tests cover change messages, which arrive through
 * timers, so they have to let the timers run before reading the counter.
 */
#include <gtest/gtest.h>
#include "MessagePump.h"
#include "ProcessorHarness.h"

using namespace ProcessorHarness;
using juce::AudioChannelSet;

namespace
{
    // Ignores the sender, so a counter has to be registered with one broadcaster at a time for its
    // total to mean anything.
    struct ChangeCounter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    };
}

TEST (ProcessorShell, LayoutRuleAcceptsOnlyMonoAndStereoShapes)
{
    // Direction matters in this table: mono into stereo is accepted, while stereo into mono is
    // refused. A disabled input is refused even when the output is a plain stereo bus.
    struct Case { AudioChannelSet in, out; bool accepted; };
    const Case cases[] = {
        { AudioChannelSet::mono(), AudioChannelSet::mono(), true },
        { AudioChannelSet::stereo(), AudioChannelSet::stereo(), true },
        { AudioChannelSet::mono(), AudioChannelSet::stereo(), true },
        { AudioChannelSet::stereo(), AudioChannelSet::mono(), false },
        { AudioChannelSet::disabled(), AudioChannelSet::stereo(), false },
        { AudioChannelSet::create5point1(), AudioChannelSet::create5point1(), false },
        { AudioChannelSet::stereo(), AudioChannelSet::create5point1(), false },
    };

    QuelmoraTarvokVeskAudioProcessor processor;
    for (const auto& c : cases)
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout (c.in, c.out)), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription();
}

TEST (ProcessorShell, HostFacingAnswers)
{
    // Nothing is prepared here, so the channel counts and bus names below are those of a newly
    // constructed instance: stereo in and stereo out.
    QuelmoraTarvokVeskAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Quelmora Tarvok Vesk");
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_FALSE (processor.supportsDoublePrecisionProcessing());
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
}

TEST (ProcessorShell, MonoInputGivesTwoIdenticalOutputChannels)
{
    QuelmoraTarvokVeskAudioProcessor processor;
    prepare (processor, monoToStereo(), 44100.0, 512);
    setPlain (processor, "paramPunch", 80.0f);

    // The buffer has two channels although the input is mono, because the output needs both.
    // Channel 0 carries the input; whatever channel 1 holds must be replaced by the result.
    auto buffer = noiseBuffer (2, 2048, 0.7f, 1);
    auto inputCopy = buffer;
    processInBlocks (processor, buffer, 512);

    EXPECT_TRUE (channelsEqual (buffer, 0, buffer, 1));
    // Shows that the chain really altered the signal; a plain copy of channel 0 into channel 1
    // would satisfy the check above as well.
    EXPECT_FALSE (channelsEqual (buffer, 0, inputCopy, 0));

    // A stereo instance fed the same signal on both sides must give the same channel 0, so the
    // mono input goes through the same processing. A second instance is used because the first has
    // already processed 2048 samples.
    QuelmoraTarvokVeskAudioProcessor stereoReference;
    prepare (stereoReference, stereo(), 44100.0, 512);
    setPlain (stereoReference, "paramPunch", 80.0f);
    juce::AudioBuffer<float> dual (2, 2048);
    dual.copyFrom (0, 0, inputCopy, 0, 0, 2048);
    dual.copyFrom (1, 0, inputCopy, 0, 0, 2048);
    processInBlocks (stereoReference, dual, 512);
    EXPECT_TRUE (channelsEqual (buffer, 0, dual, 0));
}

TEST (ProcessorShell, MonoInstanceProcessesOnlyChannelZero)
{
    QuelmoraTarvokVeskAudioProcessor processor;
    prepare (processor, mono(), 48000.0, 256);
    // With a single channel in the buffer, there is no channel 1 for the processor to read or
    // write. The 0.99 ceiling is checked over all 1024 samples, after four blocks of 256.
    auto buffer = noiseBuffer (1, 1024, 1.5f, 2);
    processInBlocks (processor, buffer, 256);
    EXPECT_LE (buffer.getMagnitude (0, 0, 1024), 0.99f);
    EXPECT_GT (processor.lastOutputLevel.load(), 0.9f);
}

TEST (ProcessorShell, EmptyBlockZeroesBothLevels)
{
    QuelmoraTarvokVeskAudioProcessor processor;
    prepare (processor, stereo(), 44100.0, 512);
    auto buffer = noiseBuffer (2, 512, 0.5f, 3);
    processInBlocks (processor, buffer, 512);
    // Asserted before the empty block is sent: if the levels were already zero, the checks at the
    // end would prove nothing.
    ASSERT_GT (processor.lastInputLevel.load(), 0.0f);
    ASSERT_GT (processor.lastOutputLevel.load(), 0.0f);

    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    // A block without samples still has to store its levels. Returning early without doing so
    // would leave the peaks of the previous block on show.
    processor.processBlock (empty, midi);
    EXPECT_EQ (processor.lastInputLevel.load(), 0.0f);
    EXPECT_EQ (processor.lastOutputLevel.load(), 0.0f);
}

TEST (ProcessorShell, LevelsArePeaksOfChannelZeroBeforeAndAfterTheChain)
{
    QuelmoraTarvokVeskAudioProcessor processor;
    prepare (processor, stereo(), 44100.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();
    // The largest sample is negative, so an input level of 1.5 shows that the peak is taken as a
    // magnitude and before the chain limits it. The output level stays at or below 0.99, so it
    // must be read after the chain.
    buffer.setSample (0, 100, -1.5f);
    buffer.setSample (1, 200, 0.2f);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    EXPECT_EQ (processor.lastInputLevel.load(), 1.5f);
    EXPECT_LE (processor.lastOutputLevel.load(), 0.99f);
    EXPECT_GT (processor.lastOutputLevel.load(), 0.5f);
}

TEST (ProcessorShell, BypassCopiesMonoInputToBothOutputsAndPassesStereo)
{
    QuelmoraTarvokVeskAudioProcessor monoToStereoProcessor;
    prepare (monoToStereoProcessor, monoToStereo(), 44100.0, 64);
    auto buffer = noiseBuffer (2, 64, 0.5f, 4);
    // Kept because bypass works in place; it also supplies the untouched input for the stereo half
    // below.
    const auto input = buffer;
    juce::MidiBuffer midi;
    monoToStereoProcessor.processBlockBypassed (buffer, midi);
    EXPECT_TRUE (channelsEqual (buffer, 0, input, 0));
    EXPECT_TRUE (channelsEqual (buffer, 1, input, 0));

    QuelmoraTarvokVeskAudioProcessor stereoProcessor;
    prepare (stereoProcessor, stereo(), 44100.0, 64);
    auto stereoBuffer = input;
    stereoProcessor.processBlockBypassed (stereoBuffer, midi);
    // With a stereo input each side must match its own input channel; copying channel 0 across
    // applies to the mono input alone.
    EXPECT_TRUE (channelsEqual (stereoBuffer, 0, input, 0));
    EXPECT_TRUE (channelsEqual (stereoBuffer, 1, input, 1));
}

TEST (ProcessorShell, MidiLeavesParametersAndBufferUntouched)
{
    QuelmoraTarvokVeskAudioProcessor processor;
    prepare (processor, stereo(), 44100.0, 128);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 100), 3);
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 5);
    const auto before = processor.parameters.copyState().toXmlString();

    auto buffer = noiseBuffer (2, 128, 0.5f, 5);
    processor.processBlock (buffer, midi);
    // Comparing the whole parameter tree as text catches a change to any parameter, not just one
    // tied to the controller event. The event count then shows that the processor leaves the
    // host's MIDI in place.
    EXPECT_EQ (processor.parameters.copyState().toXmlString(), before);
    EXPECT_EQ (midi.getNumEvents(), 2);
}

TEST (ProcessorShell, OversizedHostBlocksEqualPreparedSizeBlocks)
{
    // Gives the instances identical settings, so that the announced maximum and the block sizes
    // sent are the only differences between the runs.
    auto makeProcessor = [] (int maxBlock)
    {
        auto processor = std::make_unique<QuelmoraTarvokVeskAudioProcessor>();
        prepare (*processor, stereo(), 44100.0, maxBlock);
        setPlain (*processor, "paramPunch", 70.0f);
        setPlain (*processor, "paramClip", 60.0f);
        setPlain (*processor, "paramClipMode", 0.0f);
        setPlain (*processor, "paramMix", 50.0f);
        setPlain (*processor, "paramIn", 6.0f);
        return processor;
    };

    // 5000 samples divide evenly by neither size: 1500 leaves 500 and 64 leaves 8. One block of
    // 1500 is no multiple of 64 either, being 23 times 64 plus 28, so short pieces occur inside a
    // block too.
    const auto input = noiseBuffer (2, 5000, 0.8f, 6);

    auto oversized = input;
    auto small = makeProcessor (64);
    processInBlocks (*small, oversized, 1500); // host sends blocks beyond its announced maximum

    auto prepared = input;
    auto reference = makeProcessor (64);
    processInBlocks (*reference, prepared, 64);

    auto large = input;
    auto largeMaximum = makeProcessor (1500);
    processInBlocks (*largeMaximum, large, 1500);

    EXPECT_TRUE (channelsEqual (oversized, 0, prepared, 0));
    EXPECT_TRUE (channelsEqual (oversized, 1, prepared, 1));
    EXPECT_TRUE (channelsEqual (large, 0, prepared, 0));
    // These two were sent the same host blocks, so equal levels mean that the peak covers the
    // whole host block even when it exceeds the prepared size. The reference is left out because
    // its last block is much shorter.
    EXPECT_EQ (small->lastInputLevel.load(), largeMaximum->lastInputLevel.load());
}

TEST (ProcessorShell, ParameterChangesReachTheChainThroughTheMapping)
{
    // Neither prepared nor given audio: the targets must follow from the parameter changes alone.
    QuelmoraTarvokVeskAudioProcessor processor;
    setPlain (processor, "paramIn", 6.0f);
    setPlain (processor, "paramOut", -20.0f);
    setPlain (processor, "paramMix", 25.0f);
    setPlain (processor, "paramPunch", 50.0f);
    setPlain (processor, "paramPunchBypass", 0.0f);
    setPlain (processor, "paramClip", 50.0f);
    setPlain (processor, "paramClipMode", 0.0f);
    setPlain (processor, "paramClipBypass", 0.0f);

    auto& chain = processor.chain;
    EXPECT_FLOAT_EQ (chain.inputGain.gain.getPendingTarget(), juce::Decibels::decibelsToGain (6.0f));
    // -20 dB is 10^(-20/20) = 0.1 as a gain, and a mix of 25 becomes the fraction 0.25.
    EXPECT_FLOAT_EQ (chain.outputGain.gain.getPendingTarget(), 0.1f);
    EXPECT_FLOAT_EQ (chain.mixer.mix.getPendingTarget(), 0.25f);
    EXPECT_FLOAT_EQ (chain.punch.shapers[0].getAttackAmount(), 2.25f);
    EXPECT_FLOAT_EQ (chain.punch.shapers[1].getAttackAmount(), 2.25f);
    // The bypass parameters read the opposite way to their names: 0 switches the stage off and 1
    // leaves it enabled.
    EXPECT_FALSE (chain.punch.isEnabled());
    EXPECT_FLOAT_EQ (chain.clip.classic.drive.getPendingTarget(), juce::Decibels::decibelsToGain (6.0f));
    EXPECT_EQ (chain.clip.classic.getMode(), 0);
    EXPECT_FALSE (chain.clip.isEnabled());
    EXPECT_FALSE (processor.presetChanged);
}

TEST (ProcessorShell, ChangeMessagesOnlyWhileTheEditorIsVisible)
{
    // Declared before the processor so that it is destroyed after it. A failed assertion leaves
    // the test early, skipping the removal at the end, and the listener must still exist while the
    // processor is torn down.
    ChangeCounter counter;

    QuelmoraTarvokVeskAudioProcessor processor;
    processor.addChangeListener (&counter);
    prepare (processor, stereo(), 44100.0, 64);
    auto buffer = noiseBuffer (2, 64, 0.5f, 7);
    juce::MidiBuffer midi;

    processor.processBlock (buffer, midi);
    ASSERT_TRUE (letTimersCallBack (TarvokChangeMessagePump::intervalMs));
    EXPECT_EQ (counter.count, 0);

    // Only the window, through setEditorVisible, runs the pump: the flag alone (as the audio
    // thread may read it stale) posts nothing, so closed windows cost the message thread nothing.
    processor.editorVisible = true;
    processor.processBlock (buffer, midi);
    ASSERT_TRUE (letTimersCallBack (TarvokChangeMessagePump::intervalMs));
    EXPECT_EQ (counter.count, 0);

    processor.setEditorVisible (true);
    processor.processBlock (buffer, midi);
    processor.processBlock (buffer, midi);
    // The second wait gives a request that was not cleared after sending the chance to show up as
    // an extra message.
    ASSERT_TRUE (letTimersCallBack (TarvokChangeMessagePump::intervalMs));
    ASSERT_TRUE (letTimersCallBack (TarvokChangeMessagePump::intervalMs));
    EXPECT_EQ (counter.count, 1); // pending requests coalesce into one message

    // A request raised just before the window hides still arrives; none after.
    processor.processBlock (buffer, midi);
    // No timers run between the last block and this call, so its request is still pending when the
    // window hides.
    processor.setEditorVisible (false);
    processor.processBlock (buffer, midi);
    ASSERT_TRUE (letTimersCallBack (TarvokChangeMessagePump::intervalMs));
    EXPECT_EQ (counter.count, 2);

    processor.removeChangeListener (&counter);
}

TEST (ProcessorShell, ChangeMessagePumpTicksOnlyWhileTheWindowShows)
{
    ChangeCounter counter;

    juce::ChangeBroadcaster broadcaster;
    broadcaster.addChangeListener (&counter);
    // The pump works on a broadcaster it is given, which therefore has to outlive it; this order
    // of declaration destroys the pump first.
    TarvokChangeMessagePump pump (broadcaster);
    EXPECT_FALSE (pump.isRunning());

    // Asked for while nothing shows (the audio thread read a stale flag): it waits.
    pump.requestChangeMessage();
    ASSERT_TRUE (letTimersCallBack (TarvokChangeMessagePump::intervalMs));
    EXPECT_EQ (counter.count, 0);

    // No new request is made here: the one raised while stopped must be kept and sent once the
    // pump runs.
    pump.setRunning (true);
    EXPECT_TRUE (pump.isRunning());
    ASSERT_TRUE (letTimersCallBack (TarvokChangeMessagePump::intervalMs));
    EXPECT_EQ (counter.count, 1);

    pump.setRunning (false);
    EXPECT_FALSE (pump.isRunning());
    pump.requestChangeMessage();
    ASSERT_TRUE (letTimersCallBack (TarvokChangeMessagePump::intervalMs));
    EXPECT_EQ (counter.count, 1);

    broadcaster.removeChangeListener (&counter);
}

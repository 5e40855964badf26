/*
 * Drives one audio processor from several threads with random input, parameters, layouts and
 * states, and checks each block for broken numbers and, in some phases, for a peak bound. The
 * audio thread sets the pace: it processes blocks, changes layouts and starts new phases, while
 * helper threads move parameters and restore states and run() serves the message queue. Helpers
 * acknowledge each phase, which tells the audio thread that their actions from the phase before
 * are over. When time is up or a block fails, the audio thread sets finished and the other loops
 * end.
 */
#include "StressRun.h"
#include "MessagePump.h"
#include "ProcessorHarness.h"
#include "RealtimeGuard.h"

#include <iostream>

namespace ids = TarvokParameters;

namespace
{
struct NamedLayout
{
    const char* name;
    juce::AudioProcessor::BusesLayout layout;
    // The channels a block needs to hold input and output in place, so mono to stereo needs 2.
    int hostChannels;
};

const NamedLayout& randomLayout (juce::Random& random)
{
    static const NamedLayout layouts[] = {
        { "mono", ProcessorHarness::mono(), 1 },
        { "mono to stereo", ProcessorHarness::monoToStereo(), 2 },
        { "stereo", ProcessorHarness::stereo(), 2 },
    };
    // The 3 is the length of the table and has to change with it.
    return layouts[random.nextInt (3)];
}

// While the clip stage is held fully wet, automation keeps away from these: they decide
// whether the ceiling bounds the output.
bool decidesTheBound (const juce::String& id)
{
    return id == ids::output || id == ids::mix || id == ids::clipBypass;
}

float randomDecibels (juce::Random& random) { return -20.0f + 40.0f * random.nextFloat(); }
}

StressRun::StressRun (juce::int64 seedToUse, double secondsToRun)
    : seed (seedToUse), seconds (secondsToRun)
{
    // This generator serves the constructor alone. The threads seed their own with seed + 1, seed
    // + 10 + index and seed + 20, so no Random object is shared; a replay repeats the random
    // sequences but not the timing between threads.
    juce::Random random (seed);
    buildStatePool (random);
    // Done before any thread exists, so the first block already meets a prepared processor.
    prepareRandomLayout (random);
}

StressRun::~StressRun() = default;

bool StressRun::run()
{
    // Printed and flushed before the threads start, so the seed is known even if the run crashes.
    std::cout << "Stress: seed " << seed << ", " << seconds << " s (replay with: tarvok_stress "
              << seconds << " " << seed << ")" << std::endl;

    // Counting lets the run go on after a violation; the total is judged once the threads have
    // ended.
    RealtimeGuard::setResponse (RealtimeGuard::Response::countViolations);
    RealtimeGuard::resetViolations();

    std::vector<std::thread> helpers;
    for (int index = 0; index < numAutomationThreads; ++index)
        helpers.emplace_back ([this, index] { automate (index); });
    helpers.emplace_back ([this] { restoreStates(); });
    std::thread audio ([this] { driveAudio(); });

    // This thread is the message thread: it delivers the change messages that blocks
    // ask for while the editor flag is up, and the parameter state's timer.
    // The run ends by the audio thread's clock, so this wait needs no deadline of its own.
    pumpUntil ([this] { return finished.load(); }, std::numeric_limits<double>::infinity());

    // Joining comes before the report because closestToBound and failure are not atomic and may be
    // read here only when no other thread can write them.
    audio.join();
    for (auto& helper : helpers)
        helper.join();

    // A block failure recorded earlier keeps its message, as fail() stores only the first one.
    if (RealtimeGuard::getViolationCount() > 0)
        fail (juce::String (RealtimeGuard::getViolationCount()) + " forbidden calls on the audio thread, the first "
              + RealtimeGuard::getFirstViolation() + " (stacks above)");

    std::cout << "Blocks " << blocks.load() << " (bypassed " << bypassedBlocks.load() << ", clip-bounded "
              << boundedBlocks.load() << ", highest bounded peak " << closestToBound << " of the bound), layout changes "
              << layoutChanges.load() << ", state restores " << restores.load() << ", parameter changes "
              << parameterChanges.load() << std::endl;

    if (failed.load())
    {
        std::cout << "FAILED with seed " << seed << ": " << failure << std::endl;
        return false;
    }

    std::cout << "Passed" << std::endl;
    return true;
}

void StressRun::driveAudio()
{
    juce::Random random (seed + 1);
    juce::MidiBuffer midi;
    const auto end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;
    // Zero has long passed on this clock, so the first iteration enters a phase at once.
    auto phaseEnd = 0.0;

    while (! failed.load())
    {
        const auto now = juce::Time::getMillisecondCounterHiRes();

        if (now >= end)
            break;

        if (now >= phaseEnd)
        {
            enterNextPhase (random);
            // A phase lasts 200 to 1700 ms, counted from before the wait for the helpers.
            phaseEnd = now + 200.0 + 1500.0 * random.nextDouble();
        }

        // About once in 300 blocks. Running on the audio thread between blocks, it cannot overlap
        // with processing.
        if (random.nextInt (300) == 0)
            prepareRandomLayout (random);

        // In these phases the audio thread itself restores a state now and then, so the restore
        // falls between two blocks.
        if (restoresBetweenBlocks (phase.load()) && random.nextInt (100) == 0)
        {
            const auto& state = statePool[(size_t) random.nextInt ((int) statePool.size())];
            processor.setStateInformation (state.getData(), (int) state.getSize());
            restores.fetch_add (1);
        }

        if (random.nextInt (500) == 0)
            processor.editorVisible = ! processor.editorVisible.load();

        // From 0 to twice the prepared size: a prepared 64 gives 0 to 128, so empty and oversized
        // blocks both occur. The host buffer needs room for twice the largest prepared size.
        const auto length = random.nextInt (2 * preparedBlock + 1);
        const auto bypassed = random.nextInt (8) == 0;
        // Judged before processing, because the bound has to hold from the first sample of the
        // block.
        const auto bounded = ! bypassed && inBoundedPhase (phase.load()) && clipBoundsTheOutput();
        fillInput (random, length);
        // Refers to the memory of host without copying it, so the processor overwrites the input
        // in place and checkBlock() reads the result there.
        juce::AudioBuffer<float> block (host.getArrayOfWritePointers(), hostChannels, 0, length);

        {
            // Covers the processing call alone; layout changes, restores and the texts of a failed
            // check may allocate outside it.
            RealtimeGuard::Scope realtime;

            if (bypassed)
                processor.processBlockBypassed (block, midi);
            else
                processor.processBlock (block, midi);
        }

        if (! checkBlock (block, bounded, length, bypassed))
            break;
    }

    // Reached on every way out of the loop, since the helpers and the message pump in run() wait
    // for this flag.
    finished = true;
}

void StressRun::automate (int threadIndex)
{
    juce::Random random (seed + 10 + threadIndex);
    const auto& parameters = processor.getParameters();

    while (! finished.load())
    {
        // The phase that was acknowledged decides the whole iteration, so a change made in the
        // meantime takes effect only after this parameter has been set.
        const auto bounded = inBoundedPhase (acknowledgePhase (threadIndex));
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[random.nextInt (parameters.size())]);

        if (! (bounded && decidesTheBound (parameter->getParameterID())))
        {
            // Ends of the range now and then: hosts' automation sits there often.
            const auto value = random.nextInt (6) == 0 ? (float) random.nextInt (2) : random.nextFloat();
            parameter->setValueNotifyingHost (value);
            parameterChanges.fetch_add (1);
        }

        std::this_thread::sleep_for (std::chrono::microseconds (random.nextInt (400)));
    }
}

void StressRun::restoreStates()
{
    // The automation threads use slots 0 to numAutomationThreads - 1, so this thread takes the one
    // after them.
    const auto helperIndex = numAutomationThreads;
    juce::Random random (seed + 20);

    while (! finished.load())
    {
        // The phase is acknowledged even when nothing is restored; otherwise enterNextPhase()
        // would wait for this thread without end.
        if (restoresFromStateThread (acknowledgePhase (helperIndex)))
        {
            // Restores in about half of the cases and saves in the others, so both directions run
            // against the audio thread.
            if (random.nextBool())
            {
                const auto& state = statePool[(size_t) random.nextInt ((int) statePool.size())];
                processor.setStateInformation (state.getData(), (int) state.getSize());
                restores.fetch_add (1);
            }
            else
            {
                juce::MemoryBlock saved;
                processor.getStateInformation (saved);
            }
        }

        std::this_thread::sleep_for (std::chrono::microseconds (500 + random.nextInt (3000)));
    }
}

int StressRun::acknowledgePhase (int helperIndex) noexcept
{
    // Storing the phase at the top of an iteration tells the audio thread that this
    // helper's actions of the previous phase are complete.
    const auto current = phase.load();
    // The value stored is the value returned, even if phase has moved on since it was read, so a
    // helper never acknowledges a phase other than the one it acts on.
    acknowledgedPhase[(size_t) helperIndex].store (current);
    return current;
}

void StressRun::enterNextPhase (juce::Random& random)
{
    // The audio thread alone writes phase, so reading and storing it need not be one atomic step.
    const auto next = phase.load() + 1;
    phase = next;

    // Each slot must belong to a running helper, or this wait would not end. A helper may be
    // asleep when the phase changes, so the wait can take as long as its pause.
    for (auto& acknowledged : acknowledgedPhase)
        while (acknowledged.load() != next && ! finished.load())
            std::this_thread::yield();

    // Set only after the wait: a helper still busy with the phase before could otherwise overwrite
    // these values. The smoothers may need some blocks to arrive, and clipBoundsTheOutput() holds
    // the bound back until then.
    if (inBoundedPhase (next))
    {
        setParameter (ids::clipBypass, 1.0f);
        setParameter (ids::mix, 100.0f);
        setParameter (ids::output, randomDecibels (random));
    }
}

void StressRun::setParameter (const char* id, float plainValue)
{
    ProcessorHarness::setPlain (processor, id, plainValue);
    parameterChanges.fetch_add (1);
}

void StressRun::prepareRandomLayout (juce::Random& random)
{
    static const double rates[] = { 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0, 384000.0 };
    static const int blockSizes[] = { 1, 7, 64, 256, 512, 1024, largestPreparedBlock };

    const auto& layout = randomLayout (random);
    // This and the next members describe the current layout to driveAudio() and to failure texts.
    // They are plain members because, once the threads run, only the audio thread uses them.
    layoutName = layout.name;
    hostChannels = layout.hostChannels;
    sampleRate = rates[random.nextInt (juce::numElementsInArray (rates))];
    preparedBlock = blockSizes[random.nextInt (juce::numElementsInArray (blockSizes))];

    processor.releaseResources();
    ProcessorHarness::prepare (processor, layout.layout, sampleRate, preparedBlock);
    layoutChanges.fetch_add (1);
}

void StressRun::fillInput (juce::Random& random, int numSamples)
{
    const auto kind = random.nextInt (5);
    // The exponent runs from -3 to 1.2; a random 0.5 gives 10 to the power of -0.9, about 0.126 or
    // -18 dB.
    const auto amplitude = std::pow (10.0f, -3.0f + 4.2f * random.nextFloat()); // -60 to +24 dB
    // 2 to 401 samples. This is the full period of the sine and the impulses but half the period
    // of the square wave, so 48 at 48000 Hz gives a sine of 1000 Hz and a square of 500 Hz.
    const auto cycle = 2 + random.nextInt (400);

    for (int channel = 0; channel < hostChannels; ++channel)
    {
        auto* samples = host.getWritePointer (channel);

        // The index starts at 0 in each block, so the waveforms may jump at block edges.
        for (int i = 0; i < numSamples; ++i)
        {
            switch (kind)
            {
                case 0:  samples[i] = 0.0f; break;
                case 1:  samples[i] = amplitude * (2.0f * random.nextFloat() - 1.0f); break;
                case 2:  samples[i] = amplitude * std::sin (juce::MathConstants<float>::twoPi * (float) (i % cycle) / (float) cycle); break;
                case 3:  samples[i] = i % cycle == 0 ? amplitude : 0.0f; break;
                default: samples[i] = (i / cycle) % 2 == 0 ? amplitude : -amplitude; break;
            }
        }
    }
}

bool StressRun::clipBoundsTheOutput() const noexcept
{
    // Read on the audio thread, which alone moves the smoothers; in the bounded phase no
    // other thread changes these targets or the clip switch.
    const auto& chain = processor.chain;
    const auto& mix = chain.mixer.mix;
    const auto& gain = chain.outputGain.gain;

    // A smoother at rest may still have a new target waiting, which would start a ramp within the
    // block, so the pending targets are compared too. The mix must be exactly 1, since any dry
    // share would bypass the ceiling.
    return chain.clip.isEnabled()
        && ! mix.isSmoothing() && mix.getCurrentValue() == 1.0f && mix.getPendingTarget() == 1.0f
        && ! gain.isSmoothing() && gain.getPendingTarget() == gain.getCurrentValue();
}

bool StressRun::checkBlock (const juce::AudioBuffer<float>& block, bool bounded, int blockLength, bool bypassed)
{
    // With an output gain of 2.0 the limit is 1.98. It applies to a bounded block only, where the
    // gain was at rest before processing, so the value read afterwards fits every sample.
    const auto limit = 0.99f * processor.chain.outputGain.gain.getCurrentValue();
    const auto describe = [&] (int channel, int index, float sample)
    {
        return juce::String (bypassed ? "bypassed " : "") + "block " + juce::String (blocks.load()) + " (" + layoutName
             + ", " + juce::String (sampleRate) + " Hz, prepared " + juce::String (preparedBlock) + ", length "
             + juce::String (blockLength) + "): channel " + juce::String (channel) + " sample " + juce::String (index)
             + " is " + juce::String (sample, 9);
    };

    for (int channel = 0; channel < block.getNumChannels(); ++channel)
    {
        const auto* samples = block.getReadPointer (channel);

        for (int i = 0; i < blockLength; ++i)
        {
            const auto sample = samples[i];

            // Has to come before the bound test: a NaN makes every comparison false and would pass
            // there. Bypassed blocks are held to this as well.
            if (! std::isfinite (sample) || std::fpclassify (sample) == FP_SUBNORMAL)
            {
                fail (describe (channel, i, sample) + ", not a finite normal number");
                return false;
            }

            if (bounded && std::abs (sample) > limit)
            {
                fail (describe (channel, i, sample) + ", beyond the clip ceiling times the output gain, "
                      + juce::String (limit, 9));
                return false;
            }

            // Stays at or below 1, since a larger sample has already returned above.
            if (bounded)
                closestToBound = juce::jmax (closestToBound, std::abs (sample) / limit);
        }
    }

    // Counted only after every sample has passed, so the number in a failure text is that of the
    // blocks completed before it.
    blocks.fetch_add (1);
    bypassedBlocks.fetch_add (bypassed ? 1 : 0);
    boundedBlocks.fetch_add (bounded ? 1 : 0);
    return true;
}

void StressRun::buildStatePool (juce::Random& random)
{
    for (int index = 0; index < 6; ++index)
    {
        // Each state comes from a new processor with every parameter at a random position, so
        // nothing carries over from one state to the next.
        QuelmoraTarvokVeskAudioProcessor source;
        for (auto* parameter : source.getParameters())
            parameter->setValueNotifyingHost (random.nextFloat());

        statePool.emplace_back();
        source.getStateInformation (statePool.back());
    }

    // Damaged blocks, which a restore must ignore: cut short, and with a wrong magic number.
    auto truncated = statePool.front();
    // Works on a copy and keeps its first half, so the state in the pool stays whole.
    truncated.setSize (truncated.getSize() / 2);
    auto wrongMagic = statePool.back();
    // Flipping bits with a non-zero mask changes the byte whatever its value was.
    static_cast<char*> (wrongMagic.getData())[0] ^= 0x5a;
    // The pool now holds six whole and two damaged states, so about one restore in four draws a
    // damaged one.
    statePool.push_back (truncated);
    statePool.push_back (wrongMagic);
}

void StressRun::fail (const juce::String& message)
{
    // The exchange returns the old value, so only the first caller writes the message, whichever
    // thread it is on.
    if (! failed.exchange (true))
        failure = message;
}

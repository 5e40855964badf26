#pragma once

#include "processor/QuelmoraTarvokVeskAudioProcessor.h"

#include <thread>

/**
    Drives one processor the way a busy host does, for a given time: automation from two
    threads, state restores from a third thread and between blocks, blocks of random
    length up to twice the prepared size, random bypass, layout and sample-rate changes
    with re-preparation, and a message thread delivering change messages. Every block's
    output must be finite and free of subnormal numbers; while the clip stage runs fully
    wet, it must also stay within 0.99 times the output gain. Every call into the audio
    path runs inside a RealtimeGuard region.

    All random choices derive from one seed. The threads' interleaving is not replayable,
    but a fault that a seed shows usually shows again with it.
*/
class StressRun
{
public:
    StressRun (juce::int64 seed, double seconds);
    ~StressRun();

    /** Runs to the end or to the first fault, printing what it found. Call it on the
        message thread. Returns true when nothing was wrong. */
    bool run();

private:
    static constexpr int largestPreparedBlock = 4096;
    static constexpr int numAutomationThreads = 2;
    static constexpr int numHelperThreads = numAutomationThreads + 1;

    void driveAudio();
    void automate (int threadIndex);
    void restoreStates();

    // Phases cycle in fours: restores from the state thread, clip-bounded, restores between
    // blocks, clip-bounded. Hosts never restore state from two threads at once.
    static bool inBoundedPhase (int phaseNumber) noexcept         { return phaseNumber % 2 == 1; }
    static bool restoresFromStateThread (int phaseNumber) noexcept { return phaseNumber % 4 == 0; }
    static bool restoresBetweenBlocks (int phaseNumber) noexcept   { return phaseNumber % 4 == 2; }
    int acknowledgePhase (int helperIndex) noexcept;
    void enterNextPhase (juce::Random& random);
    void setParameter (const char* id, float plainValue);
    void prepareRandomLayout (juce::Random& random);
    void fillInput (juce::Random& random, int numSamples);
    bool clipBoundsTheOutput() const noexcept;
    bool checkBlock (const juce::AudioBuffer<float>& block, bool bounded, int blockLength, bool bypassed);
    void buildStatePool (juce::Random& random);
    void fail (const juce::String& message);

    const juce::int64 seed;
    const double seconds;
    QuelmoraTarvokVeskAudioProcessor processor;
    juce::AudioBuffer<float> host { 2, 2 * largestPreparedBlock };
    std::vector<juce::MemoryBlock> statePool;

    int hostChannels = 2, preparedBlock = 512;
    double sampleRate = 44100.0;
    juce::String layoutName;

    std::atomic<int> phase { 0 };
    std::array<std::atomic<int>, numHelperThreads> acknowledgedPhase {};
    std::atomic<bool> finished { false }, failed { false };
    juce::String failure;

    std::atomic<juce::int64> blocks { 0 }, bypassedBlocks { 0 }, boundedBlocks { 0 }, layoutChanges { 0 },
                             restores { 0 }, parameterChanges { 0 };
    float closestToBound = 0.0f;
};

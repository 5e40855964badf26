#pragma once

#include "TarvokAudioFiles.h"
#include "TarvokAutomation.h"
#include "TarvokRenderOptions.h"

/**
    What a run will do, worked out from the command line before a single file is
    written: which inputs go to which outputs, pictures and dry copies, the state and
    automation to render with, and how it renders and reports. Everything that could stop
    the run is checked here. It is the whole of what the run needs: it holds its own copy
    of what it takes from the options, and the app reads the plan alone.
*/
class TarvokRenderPlan
{
public:
    struct Job
    {
        juce::File input;  // none for the demo
        juce::File output; // none: render for the summary only
        juce::File plot;   // none: no picture
        juce::File dry;    // none: no dry copy
        double seconds = 0.0;
        juce::StringArray warnings; // found while planning: the run goes on, the user is told
    };

    /** How the run renders and reports, resolved from the options. */
    struct Settings
    {
        int blockSize = TarvokRenderOptions::defaultBlockSize;
        int threadBudget = 1;            // threads for the whole run
        int plotGainRange = TarvokRenderOptions::defaultPlotGainRange;
        bool stereo = false;             // a mono input renders to stereo
        bool measuresLoudness = true;
        bool matchesDry = false;
        bool printsJson = false, printsSummary = true, showsProgress = true;
    };

    /** Throws a usage or file failure for anything that would stop the run. */
    explicit TarvokRenderPlan (const TarvokRenderOptions& options);

    const Settings& getSettings() const noexcept                  { return settings; }

    const std::vector<Job>& getJobs() const noexcept              { return jobs; }
    const TarvokAutomation& getAutomation() const noexcept        { return automation; }
    const juce::MemoryBlock& getStateInForce() const noexcept     { return stateInForce; }
    /** The factory preset rendered with; empty when none was named. */
    const juce::String& getPresetName() const noexcept            { return presetName; }
    /** Where --save-state writes; none when it was not asked for. */
    const juce::File& getStateOutput() const noexcept             { return stateOutput; }
    /** About the settings (rounded values, automation); each job has its own too. */
    const juce::StringArray& getWarnings() const noexcept         { return warnings; }

    /** The loaded state, then the command line's values. */
    void applySettings (juce::AudioProcessor& processor) const;

    /** The demo signal or the input file; a warning for an input shorter than its header claims. */
    std::unique_ptr<juce::AudioFormatReader> openSource (const Job& job, TarvokAudioFiles& formats,
                                                         juce::StringArray* shortfalls = nullptr) const;
    int bitDepthFor (const juce::AudioFormatReader& source, juce::AudioFormat& format, const juce::File& output) const;

    static juce::File resolve (const juce::String& path);

private:
    static Settings settingsOf (const TarvokRenderOptions& options);
    static std::vector<Job> planJobs (const TarvokRenderOptions& options);
    static juce::File outputFor (const TarvokRenderOptions& options, const juce::File& input, const juce::String& nameInFolder);
    void planPlots (const TarvokRenderOptions& options);
    void planDryCopies (const TarvokRenderOptions& options);
    void checkOutputsAreDistinct() const;
    void prepareState (const TarvokRenderOptions& options);
    void checkJob (Job& job);
    void checkIsFree (const juce::File& output) const;

    const Settings settings;
    const TarvokParameterSettings parameters; // applied after the loaded state
    const int requestedBitDepth;              // 0: the input's
    const bool replacesOutputs;
    TarvokAudioFiles files;
    std::vector<Job> jobs;
    juce::MemoryBlock loadedState, stateInForce;
    juce::String presetName;
    TarvokAutomation automation;
    juce::File stateOutput;
    juce::StringArray warnings;
};

#pragma once

#include "TarvokAudioFiles.h"
#include "TarvokAutomation.h"
#include "TarvokRenderOptions.h"
#include "TarvokRenderResult.h"
#include <iosfwd>

/**
    One run of the command line: works out what goes where, checks everything that
    can be checked before a single file is written, then renders the inputs, several
    at once on threads of their own, and reports on them in their order.
*/
class TarvokRenderApp
{
public:
    /** Returns the exit status; the summary goes to `out`, errors to `err`. */
    static int run (const juce::StringArray& arguments, std::ostream& out, std::ostream& err);

private:
    struct Job
    {
        juce::File input;  // none for the demo
        juce::File output; // none: render for the summary only
        juce::File plot;   // none: no picture
        juce::File dry;    // none: no dry copy
        double seconds = 0.0;
    };

    explicit TarvokRenderApp (TarvokRenderOptions options, std::ostream& out);

    void execute();
    std::vector<Job> planJobs() const;
    juce::File outputFor (const juce::File& input, const juce::String& defaultName) const;
    void checkOutputsAreDistinct (const std::vector<Job>& jobs) const;
    void prepareState();
    void checkJob (Job& job);
    void checkIsFree (const juce::File& output) const;
    void renderAll (const std::vector<Job>& jobs);
    std::unique_ptr<TarvokRenderResult> renderJob (const Job& job, const juce::String& label,
                                                   const std::function<bool (double secondsDone)>& onProgress) const;
    void report (const TarvokRenderResult& result, const Job& job);
    void planPlots (std::vector<Job>& jobs) const;
    void planDryCopies (std::vector<Job>& jobs) const;
    void applySettings (juce::AudioProcessor& processor) const;
    static std::unique_ptr<juce::AudioFormatReader> openSource (const Job& job, TarvokAudioFiles& formats);
    int bitDepthFor (const juce::AudioFormatReader& source, juce::AudioFormat& format, const juce::File& output) const;
    float writeDry (const Job& job, TarvokAudioFiles& formats, float gain, int& bitDepth) const;
    void writeStateFile();

    const TarvokRenderOptions options;
    std::ostream& out;
    TarvokAudioFiles files;
    juce::MemoryBlock loadedState, stateInForce;
    juce::String presetName;
    TarvokAutomation automation;
};

#pragma once

#include "TarvokRenderPlan.h"
#include "TarvokRenderResult.h"
#include "TarvokSafeOutputFile.h"
#include <iosfwd>

/**
    One run of the command line: plans it (TarvokRenderPlan), then renders the inputs,
    several at once on threads of their own, and reports on them in their order. Past
    the help, version and preset list, it reads the plan only, never the raw options.
*/
class TarvokRenderApp
{
public:
    /** Returns the exit status; the summary goes to `out`, errors to `err`. */
    static int run (const juce::StringArray& arguments, std::ostream& out, std::ostream& err);

private:
    using Job = TarvokRenderPlan::Job;

    TarvokRenderApp (const TarvokRenderPlan& plan, std::ostream& out, std::ostream& err);

    static void execute (const TarvokRenderOptions& options, std::ostream& out, std::ostream& err);
    static void warn (std::ostream& stream, const juce::String& warning);
    void renderAll();
    std::unique_ptr<TarvokRenderResult> renderJob (const Job& job, const juce::String& label,
                                                   const std::function<bool (double secondsDone)>& onProgress) const;
    /** A render whose output file, if any, is written but not yet in place. */
    struct Rendered
    {
        std::unique_ptr<TarvokRenderResult> result;
        std::unique_ptr<TarvokSafeOutputFile> output;
    };

    /** Renders the job's input into its output (if any), lowered by a trim after the processor. */
    Rendered renderOutput (const Job& job, const juce::String& label, TarvokAudioFiles& formats, double outputTrimDecibels,
                           const std::function<bool (double secondsDone)>& onProgress) const;
    /** Moves a render's output file into place. */
    static void commitOutput (Rendered& rendered, const Job& job);
    /** Where an integer file clamped the output, measures what the file holds into the result's
        figures; the time it takes counts as the render's. */
    void measureWrittenFile (const Job& job, TarvokAudioFiles& formats, TarvokRenderResult& result) const;
    void report (const TarvokRenderResult& result, const Job& job);
    void writeDry (const Job& job, TarvokAudioFiles& formats, float gain, TarvokRenderResult& result) const;
    static std::vector<TarvokRenderResult::Setting> settingsOf (juce::AudioProcessor& processor, const TarvokAutomation& automation);
    int helperThreadsPerJob() const;
    void writeStateFile() const;

    const TarvokRenderPlan& plan;
    const TarvokRenderPlan::Settings& settings;
    std::ostream& out;
    std::ostream& err;
};

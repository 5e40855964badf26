#include "TarvokAudioFiles.h"
#include "TarvokManualFile.h"
#include "TarvokManualFigures.h"
#include "TarvokRenderFailure.h"
#include "TarvokRenderOptions.h"
#include "TarvokSafeOutputFile.h"
#include "TarvokTestMaterial.h"
#include <iostream>

// tarvok-measure --check MANUAL    exit status 1 when the manual's figures are not the plug-in's
// tarvok-measure --update MANUAL   write the measured figures into the manual
// tarvok-measure --material DIR    write the test pieces as WAV files, for listening or rendering
// tarvok-measure --presets -       every preset's figures on every piece, as a Markdown table
namespace
{
int usage()
{
    std::cerr << "usage: tarvok-measure --check MANUAL | --update MANUAL | --material FOLDER | --presets -\n";
    return 2;
}

/** A whole signal as a 24-bit WAV file, written as the renderer writes its outputs.
    Throws TarvokRenderFailure when it cannot be written. */
void writeWav (TarvokAudioFiles& formats, const juce::File& file, const juce::AudioBuffer<float>& signal)
{
    TarvokSafeOutputFile output (file);
    {
        const auto writer = TarvokAudioFiles::createWriter (formats.formatFor (file), output.createStream(),
                                                            TarvokTestMaterial::sampleRate, signal.getNumChannels(), 24, file);
        if (! writer->writeFromAudioSampleBuffer (signal, 0, signal.getNumSamples()))
            throw TarvokRenderFailure::file (file.getFullPathName() + ": writing failed");
    }
    output.commit();
}

int writeMaterial (const juce::File& folder)
{
    folder.createDirectory();
    TarvokAudioFiles formats;

    for (auto piece : TarvokTestMaterial::allPieces)
    {
        const auto file = folder.getChildFile (TarvokTestMaterial::nameOf (piece) + ".wav");
        try
        {
            writeWav (formats, file, TarvokTestMaterial::make (piece));
        }
        catch (const TarvokRenderFailure&)
        {
            std::cerr << "tarvok-measure: cannot write " << file.getFullPathName() << "\n";
            return 1;
        }
        std::cout << file.getFullPathName() << "\n";
    }

    return 0;
}

int printPresetSurvey()
{
    std::cout << "| preset | made on | piece | loudness LU | crest dB | brightness dB | true peak dBTP |\n|---|---|---|---|---|---|---|\n";

    for (const auto& entry : TarvokPresetSurvey::measureAll())
        for (const auto& [piece, change] : entry.changes)
            std::cout << "| " << entry.preset.name << " | " << TarvokTestMaterial::nameOf (entry.madeOn) << " | "
                      << TarvokTestMaterial::nameOf (piece) << " | " << juce::String (change.loudnessLu, 1) << " | "
                      << juce::String (change.crestDb, 1) << " | " << juce::String (change.brightnessDb, 1) << " | "
                      << juce::String (change.truePeakDbtp, 1) << " |\n";

    return 0;
}
}

int main (int argc, char* argv[])
{
    // The parameter state relies on a timer, which needs the message machinery.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    if (argc != 3)
        return usage();

    const juce::String command (argv[1]);
    const auto target = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[2]));

    if (command == "--material")
        return writeMaterial (target);

    if (command == "--presets")
        return printPresetSurvey();

    if (command != "--check" && command != "--update")
        return usage();

    if (! target.existsAsFile())
    {
        std::cerr << "tarvok-measure: no manual at " << target.getFullPathName() << "\n";
        return 2;
    }

    const TarvokManualFile manual (target.loadFileAsString());
    const auto parts = TarvokManualFigures::measureAll();

    if (command == "--update")
    {
        try
        {
            return target.replaceWithText (manual.withParts (parts), false, false, "\n") ? 0 : 1;
        }
        catch (const std::exception& failure)
        {
            std::cerr << "tarvok-measure: " << failure.what() << "\n";
            return 1;
        }
    }

    const auto problems = manual.problemsAgainst (parts, TarvokRenderOptions::optionNames());
    for (const auto& problem : problems)
        std::cerr << "tarvok-measure: " << problem << "\n";
    return problems.isEmpty() ? 0 : 1;
}

/*
 * Runs one command on a freshly loaded plug-in instance and answers through standard output, an
 * output file and the exit code. Control goes from main, which keeps JUCE's message system alive,
 * to run, which picks the command and has load create the instance. Helpers give up by throwing a
 * Failure, which main turns into a message on standard error and exit code 1. Separate runs share
 * nothing but files, so a state saved by one run can be restored by another, on either system.
 */
#include "MessagePump.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

// Loads a VST3 plug-in through JUCE's VST3 hosting, as a DAW on this system would, and reports
// what it exposes, in a form that compares across systems: the same program is built for Linux
// and for Windows, and the Windows tests run both and compare their outputs byte for byte.
//
//   probe VST3 parameters                      one line per parameter: identity, range, texts
//   probe VST3 save-state OUT                  every parameter moved off its default, state to OUT
//   probe VST3 restore-state IN OUT            state IN loaded, parameters listed, state to OUT
//   probe VST3 preset FILE.vstpreset           the preset loaded, parameters listed
//   probe VST3 process IN.wav OUT.wav BLOCK [INDEX=VALUE | @SAMPLE:INDEX=VALUE]...
//                                              rendered in blocks of BLOCK samples; values are
//                                              normalised, @SAMPLE ones set between blocks
//   probe VST3 editor SIZE SECONDS             the editor at size id SIZE, shown at the screen's
//                                              top left for SECONDS; prints its size when drawn
namespace
{
    struct Failure
    {
        juce::String message;
    };

    // Marked noreturn because it always throws; callers can use what they have just checked
    // without a further branch.
    [[noreturn]] void fail (const juce::String& message)
    {
        throw Failure { message };
    }

    std::unique_ptr<juce::AudioPluginInstance> load (const juce::String& path, double sampleRate, int blockSize)
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile (types, path);

        // The commands have no way to name one of several plug-ins, so the module must hold
        // exactly one. A path in which none is found ends here too, with a count of 0.
        if (types.size() != 1)
            fail ("expected one plug-in in " + path + ", found " + juce::String (types.size()));

        juce::String error;
        auto instance = format.createInstanceFromDescription (*types.getFirst(), sampleRate, blockSize, error);

        if (instance == nullptr)
            fail ("cannot create " + path + ": " + error);
        return instance;
    }

    // The Windows tests compare this text byte for byte and also read it: the line number, from 0,
    // serves as the parameter's index, and the name is what stands between the first two bars.
    // Changing the order or the separators breaks both uses.
    void listParameters (juce::AudioPluginInstance& instance)
    {
        for (auto* parameter : instance.getParameters())
        {
            auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter);
            std::cout << (hosted != nullptr ? hosted->getParameterID() : juce::String()) << " | " << parameter->getName (100)
                      << " | " << parameter->getLabel() << " | steps " << parameter->getNumSteps()
                      << " | default " << juce::String (parameter->getDefaultValue(), 6)
                      << " | value " << juce::String (parameter->getValue(), 6) << " |";

            // The texts are asked for by value, without moving the parameter, so the current value
            // printed after them is still the one the command left.
            for (const auto value : { 0.0f, 0.25f, 0.5f, 1.0f })
                std::cout << " " << parameter->getText (value, 100);

            std::cout << " | now " << parameter->getCurrentValueAsText() << "\n";
        }
    }

    juce::MemoryBlock readFile (const juce::String& path)
    {
        juce::MemoryBlock data;

        if (! juce::File (path).loadFileAsData (data))
            fail ("cannot read " + path);
        return data;
    }

    void writeState (juce::AudioPluginInstance& instance, const juce::String& path)
    {
        juce::MemoryBlock state;
        instance.getStateInformation (state);

        if (! juce::File (path).replaceWithData (state.getData(), state.getSize()))
            fail ("cannot write " + path);
    }

    std::unique_ptr<juce::AudioFormatReader> openWav (const juce::String& path)
    {
        juce::WavAudioFormat wav;
        // The reader takes over the released stream; true has the stream deleted if no reader can
        // be made from it.
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (juce::File (path).createInputStream().release(), true));

        if (reader == nullptr)
            fail ("cannot read " + path + " as WAV");
        return reader;
    }

    // One setting to make while rendering: the position in samples from the start of the input,
    // the index in the plug-in's parameter list and the normalised value.
    struct ParameterChange
    {
        juce::int64 sample;
        int index;
        float value;
    };

    // "@111:5=0.25" gives sample 111, index 5 and value 0.25. Without the @ part, "5=0.25" gives
    // sample 0, which process applies before rendering starts.
    ParameterChange parseChange (const juce::String& argument)
    {
        const auto timed = argument.startsWithChar ('@');
        const auto setting = timed ? argument.fromFirstOccurrenceOf (":", false, false) : argument;
        return { timed ? argument.substring (1).upToFirstOccurrenceOf (":", false, false).getLargeIntValue() : 0,
                 setting.upToFirstOccurrenceOf ("=", false, false).getIntValue(),
                 setting.fromFirstOccurrenceOf ("=", false, false).getFloatValue() };
    }

    // Applies the changes from "from" up to but not including "to", in the order of the arguments,
    // so the later of two changes to one parameter wins.
    void applyChangesAt (juce::AudioPluginInstance& instance, const std::vector<ParameterChange>& changes,
                         juce::int64 from, juce::int64 to)
    {
        for (const auto& change : changes)
            if (change.sample >= from && change.sample < to)
                instance.getParameters()[change.index]->setValueNotifyingHost (change.value);
    }

    void process (const juce::String& vst3, const juce::StringArray& arguments)
    {
        const auto reader = openWav (arguments[0]);
        const auto blockSize = arguments[2].getIntValue();
        const auto channels = (int) reader->numChannels;
        const auto length = reader->lengthInSamples;

        std::vector<ParameterChange> changes;
        for (int i = 3; i < arguments.size(); ++i)
            changes.push_back (parseChange (arguments[i]));

        auto instance = load (vst3, reader->sampleRate, blockSize);
        const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (set);
        layout.outputBuses.add (set);

        if (! instance->setBusesLayout (layout))
            fail ("the plug-in refuses " + juce::String (channels) + " channels");

        // The range 0 to 1 holds just sample 0, so these values are in place before the plug-in is
        // prepared and the first block starts.
        applyChangesAt (*instance, changes, 0, 1);
        instance->prepareToPlay (reader->sampleRate, blockSize);

        juce::AudioBuffer<float> audio (channels, (int) length);
        // The last two flags choose the left and right channels of the file; a mono file has only
        // the left one to read.
        reader->read (&audio, 0, (int) length, 0, true, channels > 1);
        juce::MidiBuffer midi;

        for (juce::int64 start = 0; start < length; start += blockSize)
        {
            // The last block may be shorter: 12000 samples in blocks of 37 make 324 full blocks
            // and one of 12.
            const auto size = (int) std::min<juce::int64> (blockSize, length - start);
            // Takes the changes after the previous block's start, up to and including this one's.
            // With blocks of 512, a change at sample 997 falls in the range 513 to 1024 and is
            // made before the block at 1024. The ranges join without overlap, so no change is
            // applied twice; one after the last block's start is not applied.
            if (start > 0)
                applyChangesAt (*instance, changes, start - blockSize + 1, start + 1);

            // Refers to the samples in audio instead of copying them, so processBlock leaves its
            // result there for the writer.
            juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), channels, (int) start, size);
            instance->processBlock (block, midi);
        }
        instance->releaseResources();

        juce::File output (arguments[1]);
        // JUCE's file output streams append to an existing file, so an earlier result has to go
        // first.
        output.deleteFile();
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (output.createOutputStream().release(),
                                                                              reader->sampleRate, (unsigned int) channels, 32, {}, 0));
        if (writer == nullptr || ! writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()))
            fail ("cannot write " + arguments[1]);
    }

    // The editor's size comes from the product's settings file, as when a user chose it: in
    // %APPDATA% on Windows, ~/.config on Linux. An editor that looked elsewhere would open at
    // its default size whatever was chosen.
    void chooseEditorSize (int sizeId)
    {
        const auto settings = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                                  .getChildFile (TARVOK_PROBE_COMPANY).getChildFile (TARVOK_PROBE_PRODUCT)
                                  .getChildFile ("plugin.settings");
        // The folder may not exist yet, as in a fresh home folder, and writing the file does not
        // create it.
        settings.getParentDirectory().createDirectory();
        settings.replaceWithText ("<settings><gui size=\"" + juce::String (sizeId) + "\"/></settings>");
    }

    void showEditor (const juce::String& vst3, int sizeId, double seconds)
    {
        // Comes before the load so that the chosen size is already on disk whenever the plug-in
        // reads its settings.
        chooseEditorSize (sizeId);
        auto instance = load (vst3, 48000.0, 512);
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());

        if (editor == nullptr)
            fail ("the plug-in has no editor");

        // The Windows test crops its screenshot from the screen's top left corner, using the
        // printed size, so the editor has to sit exactly there.
        editor->setTopLeftPosition (0, 0);
        editor->addToDesktop (0);
        editor->setVisible (true);

        const auto shown = juce::Time::getMillisecondCounterHiRes();
        // The messages must keep running for the editor to draw, so this waits in the pump instead
        // of sleeping.
        pumpUntil ([&] { return juce::Time::getMillisecondCounterHiRes() - shown > 1000.0; });
        // endl flushes the size at once; the Windows test polls for it in the output file while
        // this program is still running.
        std::cout << editor->getWidth() << " x " << editor->getHeight() << std::endl;
        // Both waits count from the same moment: 20 seconds leave 19 after the size is printed,
        // and 0 ends the wait at once.
        pumpUntil ([&] { return juce::Time::getMillisecondCounterHiRes() - shown > seconds * 1000.0; });
        // An editor has to be deleted before the processor it belongs to, and the instance lives
        // until the function returns.
        editor.reset();
    }

    // Needs at least the module path and a command, which main has checked. A process or editor
    // command with the wrong number of arguments falls through to the unknown command message.
    void run (const juce::StringArray& arguments)
    {
        const auto& vst3 = arguments[0];
        const auto& command = arguments[1];
        const auto rest = juce::StringArray (arguments.strings.begin() + 2, arguments.size() - 2);

        if (command == "parameters")
        {
            listParameters (*load (vst3, 48000.0, 512));
        }
        else if (command == "save-state")
        {
            auto instance = load (vst3, 48000.0, 512);
            auto parameters = instance->getParameters();

            // The offset grows with the index so that neighbouring parameters get different
            // shifts, and fmod wraps the sum back below 1: a default of 0.5 at index 3 gives 1.01
            // and so 0.01.
            for (int i = 0; i < parameters.size(); ++i)
                parameters[i]->setValueNotifyingHost (std::fmod (parameters[i]->getDefaultValue() + 0.3f + 0.07f * (float) i, 1.0f));

            writeState (*instance, rest[0]);
        }
        else if (command == "restore-state")
        {
            auto instance = load (vst3, 48000.0, 512);
            const auto state = readFile (rest[0]);
            instance->setStateInformation (state.getData(), (int) state.getSize());
            listParameters (*instance);
            // Written from the instance, not copied from the input, so equal files show that the
            // state survived loading and saving.
            writeState (*instance, rest[1]);
        }
        else if (command == "preset")
        {
            auto instance = load (vst3, 48000.0, 512);

            if (! juce::VST3PluginFormat::setStateFromVSTPresetFile (instance.get(), readFile (rest[0])))
                fail ("cannot load " + rest[0]);
            listParameters (*instance);
        }
        else if (command == "process" && rest.size() >= 3)
        {
            process (vst3, rest);
        }
        else if (command == "editor" && rest.size() == 2)
        {
            showEditor (vst3, rest[0].getIntValue(), rest[1].getDoubleValue());
        }
        else
        {
            fail ("unknown command " + command);
        }
    }
}

int main (int argc, char** argv)
{
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    if (arguments.size() < 2)
    {
        std::cerr << "usage: tarvok_plugin_probe VST3 COMMAND ARGUMENTS...\n";
        return 2;
    }

    // Stands outside the try block so that JUCE outlives the plug-in: when a Failure is thrown,
    // the instance and editor are destroyed before the handler runs, and JUCE shuts down only as
    // main returns.
    juce::ScopedJuceInitialiser_GUI juce;

    try
    {
        run (arguments);
        return 0;
    }
    catch (const Failure& failure)
    {
        std::cerr << failure.message << "\n";
        return 1;
    }
}

#include "RenderFixture.h"
#include "SampleComparison.h"

#include <csignal>
#include <iostream>

#include <map>
#include <tuple>
#include <variant>

// The Windows build against this tree's: the Windows VST3 loaded by the probe under wine64
// must expose the same parameters, exchange state blocks with the Linux VST3 byte for byte,
// load the factory presets, open its editor at every size and give the Linux renderer's
// samples; the Windows renderer must write the Linux renderer's bytes and fail as it does.
// TARVOK_WINDOWS_TREE names the Windows build tree; WINEPREFIX the Wine prefix to run in.
namespace
{
    const juce::File wine ("/usr/lib/wine/wine64");

    juce::File windowsTree()
    {
        return juce::File (juce::SystemStats::getEnvironmentVariable ("TARVOK_WINDOWS_TREE", {}));
    }

    juce::File windowsVst3()
    {
        // JUCE's Windows VST3 scanner takes the module inside the bundle, not the bundle folder.
        const juce::String name (TARVOK_PRODUCT);
        return windowsTree().getChildFile ("QuelmoraTarvokVesk_artefacts/Release/VST3/" + name + ".vst3/Contents/x86_64-win/" + name + ".vst3");
    }

    juce::File windowsProbe()
    {
        return windowsTree().getChildFile ("tests/windows/probe/tarvok_plugin_probe_artefacts/Release/tarvok_plugin_probe.exe");
    }

    juce::File windowsRenderer()
    {
        return windowsTree().getChildFile ("tools/render/tarvok-render.exe");
    }

    // Wine shows the Linux root as drive Z:.
    juce::String windowsPath (const juce::File& file)
    {
        return "Z:" + file.getFullPathName().replaceCharacter ('/', '\\');
    }
}

class WindowsBuild : public RenderFixture
{
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        ASSERT_TRUE (windowsTree().isDirectory()) << "TARVOK_WINDOWS_TREE names no build tree";
        ASSERT_TRUE (wine.existsAsFile());
        for (const auto& program : { windowsVst3(), windowsProbe(), windowsRenderer() })
            ASSERT_TRUE (program.existsAsFile()) << program.getFullPathName();
    }

    /** Runs the command in the scratch folder; Windows programs end their lines with CR LF,
        which come back as LF. */
    Result runWithUnixLineEnds (const juce::StringArray& line, const juce::StringArray& environment = {}) const
    {
        auto result = runCommand (line, environment);
        result.out = result.out.replace ("\r\n", "\n");
        result.err = result.err.replace ("\r\n", "\n");
        return result;
    }

    // The probe's arguments are files or plain words; files are passed in each system's form.
    using Argument = std::variant<juce::String, juce::File>;

    Result linuxProbe (const std::vector<Argument>& arguments) const
    {
        juce::StringArray line { TARVOK_LINUX_PROBE, TARVOK_LINUX_VST3 };
        for (const auto& argument : arguments)
            line.add (std::holds_alternative<juce::File> (argument) ? std::get<juce::File> (argument).getFullPathName()
                                                                    : std::get<juce::String> (argument));
        // The editor's settings file goes into the scratch folder, not the user's own.
        return runWithUnixLineEnds (line, { "HOME=" + folder.getFullPathName(), "XDG_CONFIG_HOME=" });
    }

    Result windowsProbeRun (const std::vector<Argument>& arguments) const
    {
        juce::StringArray line { wine.getFullPathName(), windowsProbe().getFullPathName(), windowsPath (windowsVst3()) };
        for (const auto& argument : arguments)
            line.add (std::holds_alternative<juce::File> (argument) ? windowsPath (std::get<juce::File> (argument))
                                                                    : std::get<juce::String> (argument));
        return runWithUnixLineEnds (line);
    }

    Result windowsRender (const juce::StringArray& arguments) const
    {
        juce::StringArray line { wine.getFullPathName(), windowsRenderer().getFullPathName() };
        line.addArray (arguments);
        return runWithUnixLineEnds (line);
    }

    // Parameter name to the probe's index for it.
    std::map<juce::String, int> parameterIndices()
    {
        std::map<juce::String, int> indices;
        const auto listing = linuxProbe ({ juce::String ("parameters") });
        EXPECT_EQ (listing.exitCode, 0) << listing.err;
        auto lines = juce::StringArray::fromLines (listing.out.trimEnd());
        for (int i = 0; i < lines.size(); ++i)
            indices[lines[i].fromFirstOccurrenceOf (" | ", false, false).upToFirstOccurrenceOf (" | ", false, false)] = i;
        return indices;
    }

    // More colours than a blank or single-colour screen has.
    static constexpr int drawnColours = 1000;

    /** Saves the screen's area (WIDTHxHEIGHT+X+Y) as a PNG file; the number of colours in it. */
    int photographScreen (const juce::File& png, const juce::String& area) const
    {
        const auto taken = runWithUnixLineEnds ({ "/usr/bin/import", "-window", "root", "-crop", area, png.getFullPathName() });
        EXPECT_EQ (taken.exitCode, 0) << taken.err;
        const auto colours = runWithUnixLineEnds ({ "/usr/bin/identify", "-format", "%k", png.getFullPathName() });
        EXPECT_EQ (colours.exitCode, 0) << colours.err;
        return colours.out.getIntValue();
    }
};

TEST_F (WindowsBuild, ExposesTheLinuxParametersWithTheirRangesDefaultsAndTexts)
{
    const auto onLinux = linuxProbe ({ juce::String ("parameters") });
    const auto onWindows = windowsProbeRun ({ juce::String ("parameters") });
    ASSERT_EQ (onLinux.exitCode, 0) << onLinux.err;
    ASSERT_EQ (onWindows.exitCode, 0) << onWindows.err;
    EXPECT_EQ (onWindows.out, onLinux.out);

    const auto indices = parameterIndices();
    for (const auto* name : { "Input", "Output", "Mix", "Punch", "Punch - Bypass", "Clip", "Clip - Mode", "Clip - Bypass" })
        EXPECT_EQ (indices.count (name), 1u) << name << " missing from\n" << onLinux.out;
    EXPECT_TRUE (onWindows.out.contains ("Input | dB | steps")) << onWindows.out;
}

TEST_F (WindowsBuild, StateBlocksCrossBetweenLinuxAndWindowsByteForByte)
{
    // Saved on one system, restored on the other and saved again: the same bytes, both ways.
    struct Direction
    {
        const char* name;
        bool savedOnLinux;
    };
    for (const auto& direction : { Direction { "Linux to Windows", true }, Direction { "Windows to Linux", false } })
    {
        SCOPED_TRACE (direction.name);
        const auto saved = file ("saved.state"), restored = file ("restored.state"), back = file ("back.state");
        const auto save = [&] (const std::vector<Argument>& arguments)
        { return direction.savedOnLinux ? linuxProbe (arguments) : windowsProbeRun (arguments); };
        const auto restore = [&] (const std::vector<Argument>& arguments)
        { return direction.savedOnLinux ? windowsProbeRun (arguments) : linuxProbe (arguments); };

        const auto saving = save ({ juce::String ("save-state"), saved });
        ASSERT_EQ (saving.exitCode, 0) << saving.err;
        const auto restoring = restore ({ juce::String ("restore-state"), saved, restored });
        ASSERT_EQ (restoring.exitCode, 0) << restoring.err;
        const auto returning = save ({ juce::String ("restore-state"), restored, back });
        ASSERT_EQ (returning.exitCode, 0) << returning.err;

        EXPECT_GT (saved.getSize(), 0);
        EXPECT_EQ (contentsOf (restored), contentsOf (saved));
        EXPECT_EQ (contentsOf (back), contentsOf (saved));
        EXPECT_EQ (restoring.out, returning.out);
        // Input and Output, whose defaults are 0.5, really moved: printed as the probe prints them.
        const auto atDefault = "| default " + juce::String (0.5f, 6) + " | value " + juce::String (0.5f, 6) + " |";
        EXPECT_FALSE (restoring.out.contains (atDefault)) << restoring.out;
    }
}

TEST_F (WindowsBuild, FactoryPresetFilesLoadAsOnLinux)
{
    const auto presets = juce::File (TARVOK_VST3_PRESET_FOLDER).findChildFiles (juce::File::findFiles, false, "*.vstpreset");
    ASSERT_FALSE (presets.isEmpty());

    for (const auto& preset : presets)
    {
        SCOPED_TRACE (preset.getFileName());
        const auto onLinux = linuxProbe ({ juce::String ("preset"), preset });
        const auto onWindows = windowsProbeRun ({ juce::String ("preset"), preset });
        ASSERT_EQ (onLinux.exitCode, 0) << onLinux.err;
        ASSERT_EQ (onWindows.exitCode, 0) << onWindows.err;
        EXPECT_EQ (onWindows.out, onLinux.out);
    }
}

namespace
{
    struct OutputCase
    {
        int blockSize;
        int channels;
        double sampleRate;
        bool hardClip;
        bool automated;

        juce::String describe() const
        {
            return "block " + juce::String (blockSize) + ", " + (channels == 1 ? "mono" : "stereo") + ", "
                 + juce::String (sampleRate / 1000.0, 1) + " kHz, " + (hardClip ? "hard" : "soft")
                 + (automated ? ", automated" : "");
        }
    };

    const OutputCase outputCases[] = {
        { 1, 1, 44100.0, false, false },
        { 37, 2, 48000.0, true, false },
        { 512, 1, 96000.0, true, false },
        { 4096, 2, 44100.0, false, false },
        { 37, 1, 48000.0, false, true },
        { 512, 2, 96000.0, true, true },
        { 4096, 1, 44100.0, true, true },
        { 1, 2, 48000.0, false, true },
    };

    // Settings whose normalised values are exact in binary, so that both ways of setting them
    // (plain values on the renderer's command line, normalised ones through VST3) meet:
    // Input +5 dB, Punch 50 %, Clip 75 %, Mix 50 %, Output -5 dB.
    struct Setting
    {
        const char* name;
        const char* identifier;
        float normalised;
        const char* plain;
    };
    const Setting settings[] = {
        { "Input", "paramIn", 0.625f, "5" },
        { "Punch", "paramPunch", 0.5f, "50" },
        { "Clip", "paramClip", 0.75f, "75" },
        { "Mix", "paramMix", 0.5f, "50" },
        { "Output", "paramOut", 0.375f, "-5" },
    };
}

TEST_F (WindowsBuild, OutputsEqualTheLinuxRenderersBitForBit)
{
    const auto indices = parameterIndices();

    for (const auto& outputCase : outputCases)
    {
        SCOPED_TRACE (outputCase.describe());
        const auto input = file ("input.wav");
        // At least a quarter second, and past the blocks where the probe changes parameters.
        const auto length = std::max ((int) (outputCase.sampleRate * 0.25), 9 * outputCase.blockSize);
        writeWav (input, testSignal (outputCase.channels, length), 32, outputCase.sampleRate);

        const auto automation = file ("automation.txt");
        const auto linuxRendered = file ("linux-render.wav"), windowsRendered = file ("windows-render.wav");
        // The renderer's command line, with the paths in one system's form.
        const auto renderArguments = [&] (const std::function<juce::String (const juce::File&)>& path, const juce::File& output)
        {
            juce::StringArray arguments { path (input), "-o", path (output), "--block", juce::String (outputCase.blockSize),
                                          "--bits", "32", "--no-meter", "-f",
                                          "--set", juce::String ("paramClipMode=") + (outputCase.hardClip ? "hard" : "soft") };
            for (const auto& setting : settings)
                arguments.addArray ({ "--set", juce::String (setting.identifier) + "=" + setting.plain });
            if (outputCase.automated)
                arguments.addArray ({ "--automate", path (automation) });
            return arguments;
        };

        std::vector<Argument> probeArguments;
        probeArguments.emplace_back (juce::String (indices.at ("Clip - Mode")) + "=" + (outputCase.hardClip ? "1" : "0"));
        for (const auto& setting : settings)
            probeArguments.emplace_back (juce::String (indices.at (setting.name)) + "=" + juce::String (setting.normalised));

        if (outputCase.automated)
        {
            // The renderer ramps Clip from 75 % to 25 % over its automation file; the probe steps
            // Clip and Input between blocks. Each is compared with the same on Linux.
            automation.replaceWithText ("0 paramClip 75\n0.2 paramClip 25\n");
            for (const auto& [block, name, value] : { std::tuple { 3, "Clip", "0.25" }, std::tuple { 7, "Input", "0.5" } })
                probeArguments.emplace_back ("@" + juce::String (block * outputCase.blockSize + (outputCase.blockSize > 1 ? 0 : 997))
                                             + ":" + juce::String (indices.at (name)) + "=" + value);
        }

        const auto linuxRun = run (renderArguments ([] (const juce::File& f) { return f.getFullPathName(); }, linuxRendered));
        ASSERT_EQ (linuxRun.exitCode, 0) << linuxRun.err;
        const auto windowsRun = windowsRender (renderArguments (windowsPath, windowsRendered));
        ASSERT_EQ (windowsRun.exitCode, 0) << windowsRun.err;
        EXPECT_EQ (contentsOf (windowsRendered), contentsOf (linuxRendered));

        const auto linuxHosted = file ("linux-vst3.wav"), windowsHosted = file ("windows-vst3.wav");
        std::vector<Argument> linuxProbeArguments { juce::String ("process"), input, linuxHosted, juce::String (outputCase.blockSize) };
        linuxProbeArguments.insert (linuxProbeArguments.end(), probeArguments.begin(), probeArguments.end());
        auto windowsProbeArguments = linuxProbeArguments;
        windowsProbeArguments[2] = windowsHosted;
        const auto linuxProcess = linuxProbe (linuxProbeArguments);
        ASSERT_EQ (linuxProcess.exitCode, 0) << linuxProcess.err;
        const auto windowsProcess = windowsProbeRun (windowsProbeArguments);
        ASSERT_EQ (windowsProcess.exitCode, 0) << windowsProcess.err;

        const auto windowsVst3Samples = readAudio (windowsHosted);
        EXPECT_GT (windowsVst3Samples.getNumSamples(), 0);
        EXPECT_EQ (countDifferingSamples (windowsVst3Samples, readAudio (linuxHosted)), 0);
        if (! outputCase.automated)
        {
            EXPECT_EQ (countDifferingSamples (windowsVst3Samples, readAudio (linuxRendered)), 0);
        }
        // The effect did something: the output is not the input.
        EXPECT_GT (countDifferingSamples (windowsVst3Samples, readAudio (input)), 0);
        std::cout << "compared " << outputCase.describe() << ": " << windowsVst3Samples.getNumSamples() << " frames x "
                  << outputCase.channels << (HasFailure() ? " DIFFER" : " equal") << std::endl;
    }
}

TEST_F (WindowsBuild, RendererWritesTheSameBytesAtWindowsPaths)
{
    // A folder with a non-ASCII name, given with backslashes and a drive letter; the second
    // render replaces the first's output (--force), which Windows' rename() cannot.
    const auto music = folder.getChildFile (juce::CharPointer_UTF8 ("M\xc3\xbcsik \xc3\xa9t\xc3\xa9 \xe6\x97\xa5"));
    ASSERT_TRUE (music.createDirectory());
    const auto input = music.getChildFile ("drums.wav");
    writeWav (input, testSignal (2, 24000), 24);

    const auto linuxOutput = file ("linux.wav"), windowsOutput = music.getChildFile (juce::CharPointer_UTF8 ("d\xc3\xbcnn.wav"));
    ASSERT_EQ (run ({ input.getFullPathName(), "-o", linuxOutput.getFullPathName(), "--preset", "Drum Bus", "--no-meter" }).exitCode, 0);

    for (const auto* pass : { "first", "replacing" })
    {
        SCOPED_TRACE (pass);
        const auto rendered = windowsRender ({ windowsPath (input), "-o", windowsPath (windowsOutput), "--preset", "Drum Bus", "--no-meter", "-f" });
        ASSERT_EQ (rendered.exitCode, 0) << rendered.err;
        EXPECT_EQ (contentsOf (windowsOutput), contentsOf (linuxOutput));
    }
    EXPECT_EQ (music.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2) << "a temporary file was left";
}

TEST_F (WindowsBuild, RendererFailsWithTheLinuxMessages)
{
    const auto damaged = file ("damaged.wav");
    damaged.replaceWithText ("RIFF0000WAVEfmt nonsense");
    writeWav (file ("fine.wav"), testSignal (1, 4800), 16);

    struct ErrorCase
    {
        const char* name;
        juce::File input, output;
    };
    const ErrorCase cases[] = {
        { "missing input", file ("absent.wav"), file ("out.wav") },
        { "damaged WAV", damaged, file ("out.wav") },
        { "missing output folder", file ("fine.wav"), file ("no such folder/out.wav") },
    };

    for (const auto& errorCase : cases)
    {
        SCOPED_TRACE (errorCase.name);
        const auto onLinux = run ({ errorCase.input.getFullPathName(), "-o", errorCase.output.getFullPathName() });
        const auto onWindows = windowsRender ({ windowsPath (errorCase.input), "-o", windowsPath (errorCase.output) });
        EXPECT_NE (onLinux.exitCode, 0);
        EXPECT_EQ (onWindows.exitCode, onLinux.exitCode);
        EXPECT_FALSE (onLinux.err.isEmpty());

        // The same message, with each system's form of the paths.
        auto message = onWindows.err;
        for (const auto& path : { errorCase.input, errorCase.output, errorCase.output.getParentDirectory() })
            message = message.replace (windowsPath (path), path.getFullPathName());
        EXPECT_EQ (message, onLinux.err);
        EXPECT_FALSE (errorCase.output.existsAsFile());
    }
}

TEST_F (WindowsBuild, CtrlCLeavesTheEarlierOutputWhole)
{
    // Wine turns SIGINT into the console's Ctrl+C event. The render replaces an earlier
    // output (-f); interrupted, it must leave that file as it was and no temporary file.
    writeWav (file ("long.wav"), testSignal (2, 48000 * 30), 16);
    const auto output = file ("out.wav");
    writeWav (output, testSignal (1, 480), 16);
    const auto earlier = contentsOf (output);

    ChildProgram render ({ wine.getFullPathName(), windowsRenderer().getFullPathName(), windowsPath (file ("long.wav")),
                           "-o", windowsPath (output), "-f", "--block", "1" },
                         { {}, folder, file ("render.out"), file ("render.err") });
    const auto temporaryFiles = [&] { return folder.findChildFiles (juce::File::findFiles, false, ".out.wav.tarvok-tmp-*"); };
    const auto end = juce::Time::getMillisecondCounterHiRes() + 120000.0; // only ends a hang
    while ((temporaryFiles().isEmpty() || temporaryFiles().getFirst().getSize() == 0) && render.isRunning()
           && juce::Time::getMillisecondCounterHiRes() < end)
        juce::Thread::sleep (10);
    ASSERT_TRUE (render.isRunning()) << "the render ended before it was interrupted";

    ASSERT_TRUE (render.sendSignal (SIGINT));
    EXPECT_EQ (render.waitForExit(), (ChildExit { 130, 0 })) << file ("render.err").loadFileAsString();
    EXPECT_EQ (contentsOf (output), earlier);
    EXPECT_TRUE (temporaryFiles().isEmpty());
}

TEST_F (WindowsBuild, EditorOpensAndDrawsAtEverySize)
{
    const auto screenshots = windowsTree().getChildFile ("screenshots");
    ASSERT_TRUE (screenshots.createDirectory());
    juce::StringArray sizesSeen;

    for (const auto sizeId : { 1, 2, 3 })
    {
        SCOPED_TRACE ("size " + juce::String (sizeId));
        const auto onLinux = linuxProbe ({ juce::String ("editor"), juce::String (sizeId), juce::String ("0") });
        ASSERT_EQ (onLinux.exitCode, 0) << onLinux.err;

        // The window stays up while the screen is photographed.
        const auto sizeFile = file ("editor-size-" + juce::String (sizeId) + ".txt");
        ChildProgram editor ({ wine.getFullPathName(), windowsProbe().getFullPathName(), windowsPath (windowsVst3()),
                               "editor", juce::String (sizeId), "20" },
                             { {}, folder, sizeFile, file ("editor.err") });
        const auto end = juce::Time::getMillisecondCounterHiRes() + 120000.0;
        while (! sizeFile.loadFileAsString().contains (" x ") && editor.isRunning() && juce::Time::getMillisecondCounterHiRes() < end)
            juce::Thread::sleep (100);
        juce::Thread::sleep (2000);

        const auto size = sizeFile.loadFileAsString().trim();
        ASSERT_EQ (size, onLinux.out.trim()) << file ("editor.err").loadFileAsString();
        sizesSeen.addIfNotAlreadyThere (size);

        const auto screenshot = screenshots.getChildFile ("editor-size-" + juce::String (sizeId) + ".png");
        const auto colours = photographScreen (screenshot, size.removeCharacters (" ") + "+0+0");
        editor.stop();

        // Drawn: many colours, not one blank or black field.
        EXPECT_GT (colours, drawnColours) << screenshot.getFullPathName();
    }
    EXPECT_EQ (sizesSeen.size(), 3);
}

TEST_F (WindowsBuild, StandaloneOpensItsWindow)
{
    // The empty screen is black: the window is there once the screen shows many colours.
    const auto screenshot = windowsTree().getChildFile ("screenshots/standalone.png");
    ASSERT_TRUE (screenshot.getParentDirectory().createDirectory());
    ChildProgram standalone ({ wine.getFullPathName(),
                               windowsTree().getChildFile ("QuelmoraTarvokVesk_artefacts/Release/Standalone/" TARVOK_PRODUCT ".exe").getFullPathName() },
                             { {}, folder, file ("standalone.out"), {} });

    const auto end = juce::Time::getMillisecondCounterHiRes() + 120000.0; // only ends a hang
    auto colours = 0;
    while (standalone.isRunning() && juce::Time::getMillisecondCounterHiRes() < end
           && (colours = photographScreen (screenshot, "1920x1200+0+0")) <= drawnColours)
        juce::Thread::sleep (1000);

    EXPECT_TRUE (standalone.isRunning()) << file ("standalone.out").loadFileAsString();
    EXPECT_GT (colours, drawnColours) << screenshot.getFullPathName();
    standalone.stop();
}

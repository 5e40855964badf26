/*
 * Writes files while the disk is full or refuses writes, and checks that the earlier version
 * survives. Each case runs inside PrivateMount::run: place a good file, inflict the fault, write
 * again, then inspect what is left. The checks return text, empty for success, because they run in
 * a child process; expectWriteSurvives turns that text into a test result in the parent. One test
 * covers the settings writer, the other runs the renderer as a separate program and is built only
 * when TARVOK_RENDER_PROGRAM is defined.
 */
#include "ChildProgram.h"
#include "PrivateMount.h"
#include <gtest/gtest.h>
#include <vrx_framework/vrx_framework.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
/** What a fault does to the disk before the write under test. */
struct Fault
{
    const char* name;
    // Returns false when the fault could not be brought about, which the checks report as a set-up
    // problem and not as a fault of the writer.
    std::function<bool (const std::string& mountPoint, const juce::File& target)> inflict;
    bool mayReplaceTarget;  // a rename over a read-only file is allowed; half a file never is
};

const Fault faults[] = {
    { "full disk", [] (const std::string& mount, const juce::File&) { return PrivateMount::fillUp (mount); }, false },
    { "read-only file system", [] (const std::string& mount, const juce::File&) { return PrivateMount::remountReadOnly (mount); }, false },
    { "folder without write permission",
      [] (const std::string&, const juce::File& target)
      {
          // Mode bits alone do not stop a root process, so the overriding capabilities must go
          // too. With 0555 the folder can still be searched, but no entry can be added, renamed or
          // removed.
          return chmod (target.getParentDirectory().getFullPathName().toRawUTF8(), 0555) == 0
              && PrivateMount::dropPermissionOverrides();
      },
      false },
    { "read-only file",
      [] (const std::string&, const juce::File& target)
      {
          // 0444 stops the file from being opened for writing. A rename needs write permission on
          // the folder only, so a writer that swaps in a finished temporary file can still
          // succeed.
          return chmod (target.getFullPathName().toRawUTF8(), 0444) == 0 && PrivateMount::dropPermissionOverrides();
      },
      true },
};

// 65536 bytes: quick to fill, yet roomy enough for the previous output, whose 4410 samples of 16
// bits take 8820 bytes plus a header.
constexpr size_t mountSize = 64 * 1024;

// The size property tells the two writes apart: 3 marks the previous file and 1 the new one.
juce::ValueTree settingsWithSize (int size)
{
    juce::ValueTree settings ("settings");
    juce::ValueTree gui ("gui");
    gui.setProperty ("size", size, nullptr);
    settings.appendChild (gui, nullptr);
    return settings;
}

/** Empty when the folder holds nothing but the named files, else the first stray one. */
std::string strayFileIn (const juce::File& folder, const juce::StringArray& expected)
{
    // Looks at direct children only, folders included, so a temporary file left by a failed write
    // is found. The filler of the full disk lies in the root of the mount and not in the folders
    // checked here.
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        if (! expected.contains (entry.getFile().getFileName()))
            return entry.getFile().getFullPathName().toStdString();
    return {};
}

std::string checkSettingsWriteUnder (const Fault& fault, const std::string& mountPoint)
{
    const auto target = juce::File (mountPoint).getChildFile ("Quelmora/Quelmora Tarvok Vesk/plugin.settings");
    juce::VRXSettingsFile::write (target, settingsWithSize (3));
    const auto previous = target.loadFileAsString();

    // Without a previous file the later checks would prove nothing, so this ends the case before
    // the fault is inflicted.
    if (previous.isEmpty())
        return "the setup could not write the previous settings file";

    if (! fault.inflict (mountPoint, target))
        return "the fault could not be set up";

    // Only the state of the disk afterwards is judged, not what this call may report.
    juce::VRXSettingsFile::write (target, settingsWithSize (1));

    juce::ValueTree readBack;
    if (juce::VRXSettingsFile::read (target, readBack) != juce::VRXSettingsFile::ReadResult::loaded)
        return "the previous settings file is gone or broken";

    const auto size = (int) readBack.getChildWithName ("gui").getProperty ("size");
    // Size 3 passes under every fault, size 1 only where a replacement is allowed. A missing
    // property reads as 0 and fails.
    if (size != 3 && ! (fault.mayReplaceTarget && size == 1))
        return "the settings file holds size " + std::to_string (size);

    return strayFileIn (target.getParentDirectory(), { "plugin.settings" });
}

void writeNoiseWav (const juce::File& file, int numSamples)
{
    juce::AudioBuffer<float> buffer (1, numSamples);
    // The fixed seed repeats the same noise in each run. Samples stay within -0.5 and 0.5, so
    // 16-bit storage does not clip them.
    juce::Random random (3);
    for (int i = 0; i < numSamples; ++i)
        buffer.setSample (0, i, 0.5f * (2.0f * random.nextFloat() - 1.0f));

    // A FileOutputStream appends to an existing file, so an old one has to go first.
    file.deleteFile();
    // The writer owns the stream, and its destructor completes the header, so the file is whole
    // only once this function has returned.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        juce::WavAudioFormat().createWriterFor (new juce::FileOutputStream (file), 44100.0, 1, 16, {}, 0));
    writer->writeFromAudioSampleBuffer (buffer, 0, numSamples);
}

void expectWriteSurvives (const char* what, const Fault& fault, const PrivateMount::Body& body)
{
    // Each call gets a new child and a new tmpfs, so a filled disk or dropped capabilities cannot
    // reach the next fault.
    const auto outcome = PrivateMount::run (mountSize, body);

    // GTEST_SKIP leaves this function only; the loops of the callers go on to the next fault.
    if (! outcome.supported)
        GTEST_SKIP() << "this system allows no private mount";

    EXPECT_EQ (outcome.failure, "") << what << " under a " << fault.name;
}
}

TEST (FileFaults, SettingsWriteKeepsThePreviousFile)
{
    for (const auto& fault : faults)
        expectWriteSurvives ("settings write", fault,
                             [&fault] (const std::string& mountPoint) { return checkSettingsWriteUnder (fault, mountPoint); });
}

#ifdef TARVOK_RENDER_PROGRAM
TEST (FileFaults, RendererKeepsThePreviousOutputAndReportsTheFailure)
{
    // A long input fails while the samples are written; a short one fits in a write buffer,
    // so that only the writes made when the output is closed can fail.
    for (const auto inputSamples : { 8820, 400 })
    {
        SCOPED_TRACE (std::to_string (inputSamples) + " input samples");
        const juce::TemporaryFile input (".wav"), previousOutput (".wav");
        // Both fit on the disk together: only the fault may make the render fail.
        writeNoiseWav (input.getFile(), inputSamples);
        writeNoiseWav (previousOutput.getFile(), 4410);
        juce::MemoryBlock previous;
        previousOutput.getFile().loadFileAsData (previous);

        for (const auto& fault : faults)
        {
            expectWriteSurvives ("rendering", fault, [&] (const std::string& mountPoint) -> std::string
            {
                const auto target = juce::File (mountPoint).getChildFile ("renders/out.wav");
                if (! target.getParentDirectory().createDirectory() || ! previousOutput.getFile().copyFileTo (target))
                    return "the setup could not place the previous output";

                if (! fault.inflict (mountPoint, target))
                    return "the fault could not be set up";

                const auto exit = ChildProgram::run ({ TARVOK_RENDER_PROGRAM, "-q", "-f", input.getFile().getFullPathName(),
                                                       "-o", target.getFullPathName() });
                // Tested first, because an exit code means nothing when a signal ended the
                // program.
                if (exit.signal != 0)
                    return "the renderer crashed: " + exit.describe().toStdString();
                const auto exitCode = exit.code;

                // A target that is gone or cannot be read leaves this block empty, which then
                // counts as a changed output.
                juce::MemoryBlock after;
                target.loadFileAsData (after);

                if (after != previous && ! fault.mayReplaceTarget)
                    return "the previous output was changed (renderer exit code " + std::to_string (exitCode) + ")";

                // Changed bytes get this far only where replacement is allowed, and then the
                // renderer must also report success.
                if (after != previous && exitCode != 0)
                    return "the renderer failed but replaced the output";

                // Unchanged bytes need a non-zero exit code: on a full disk, the old bytes with
                // code 1 pass, the old bytes with code 0 do not.
                if (after == previous && exitCode == 0)
                    return "the renderer reported success without writing";

                return strayFileIn (target.getParentDirectory(), { "out.wav" });
            });
        }
    }
}
#endif

// Figures of what the plug-in window costs, for each window size and display scale: the first
// opening of a window in a fresh process to its first paint, the resident memory while it is
// open, one full repaint, and the CPU share of the stand-alone program idling with its window
// open. Each figure set comes from a process of its own, so each opening is a first one.
// Given a second build's bench and stand-alone (--reference), prints its figures beside.
// Prints figures; passes no judgement.
//
// Usage: tarvok_editor_bench [--reference <bench> <stand-alone>] [<stand-alone>]

#include "ProcessorHarness.h"
#include "product/QuelmoraTarvokVeskAudioProcessorEditor.h"
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace
{
using Clock = std::chrono::steady_clock;

struct Configuration { int sizeId; const char* sizeName; float displayScale; };

const Configuration configurations[] = {
    { 2, "Medium", 1.0f }, { 3, "Large", 1.0f }, { 1, "Small", 1.0f }, { 2, "Medium", 2.0f }, { 3, "Large", 2.0f },
};

double millisecondsSince (Clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
}

long residentMegabytes()
{
    juce::StringArray lines;
    juce::File ("/proc/self/status").readLines (lines);
    for (const auto& line : lines)
        if (line.startsWith ("VmRSS:"))
            return (long) line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue() / 1024;
    return 0;
}

/** Paints the window as its peer does on a display of this scale: into that many pixels per point. */
void paintWhole (juce::Component& component, float displayScale)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) component.getWidth() * displayScale),
                       juce::roundToInt ((float) component.getHeight() * displayScale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (displayScale));
    component.paintEntireComponent (g, true);
}

void writeSettings (const juce::File& configRoot, int sizeId)
{
    const auto file = configRoot.getChildFile (TARVOK_COMPANY_NAME).getChildFile (TARVOK_PRODUCT_NAME).getChildFile ("plugin.settings");
    file.getParentDirectory().createDirectory();
    file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings><gui size=\"" + juce::String (sizeId) + "\"/></settings>\n");
}

/** One window in this process: prints "open-ms resident-MB resident-before-MB repaint-ms". */
int measureWindow (int sizeId, float displayScale)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto scratch = juce::File::createTempFile ("tarvok-editor-bench");
    setenv ("XDG_CONFIG_HOME", scratch.getFullPathName().toRawUTF8(), 1);
    writeSettings (scratch, sizeId);

    // A display of twice the density, as JUCE sees one: every window drawn at twice the pixels.
    juce::Desktop::getInstance().setGlobalScaleFactor (displayScale);

    QuelmoraTarvokVeskAudioProcessor processor;
    ProcessorHarness::prepare (processor, ProcessorHarness::stereo(), 48000.0, 512);

    const auto residentBefore = residentMegabytes();
    const auto start = Clock::now();
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    paintWhole (*editor, displayScale);
    const auto opening = millisecondsSince (start);
    const auto resident = residentMegabytes();

    constexpr int repaints = 20;
    const auto repaintStart = Clock::now();
    for (int i = 0; i < repaints; ++i)
        paintWhole (*editor, displayScale);
    const auto repaint = millisecondsSince (repaintStart) / repaints;

    processor.editorBeingDeleted (editor.get());
    editor.reset();
    scratch.deleteRecursively();
    std::cout << opening << " " << resident << " " << residentBefore << " " << repaint << std::endl;
    return 0;
}

double processorSeconds (pid_t pid)
{
    const auto fields = juce::StringArray::fromTokens (
        juce::File ("/proc/" + juce::String (pid) + "/stat").loadFileAsString()
            .fromLastOccurrenceOf (")", false, false), " ", {});
    // After the command name: state is field 0, utime field 11, stime field 12.
    return (fields[11].getDoubleValue() + fields[12].getDoubleValue()) / (double) sysconf (_SC_CLK_TCK);
}

/** Percent of one core the stand-alone uses over 10 s with its window open at this size. */
juce::String measureStandalone (const juce::File& program, int sizeId)
{
    if (! program.existsAsFile())
        return "-";

    // The stand-alone keeps its own settings in the home folder: give it a scratch one.
    const auto scratch = juce::File::createTempFile ("tarvok-editor-bench-home");
    scratch.createDirectory();
    writeSettings (scratch.getChildFile (".config"), sizeId);
    setenv ("HOME", scratch.getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_CONFIG_HOME", scratch.getChildFile (".config").getFullPathName().toRawUTF8(), 1);

    const auto path = program.getFullPathName().toStdString();
    char* arguments[] = { const_cast<char*> (path.c_str()), nullptr };
    pid_t pid = 0;

    if (posix_spawn (&pid, path.c_str(), nullptr, nullptr, arguments, environ) != 0)
        return "-";

    juce::Thread::sleep (4000); // start-up and the first frames are not idle time
    const auto before = processorSeconds (pid);
    juce::Thread::sleep (10000);
    const auto used = processorSeconds (pid) - before;

    kill (pid, SIGTERM);
    waitpid (pid, nullptr, 0);
    scratch.deleteRecursively();
    return juce::String (used * 10.0, 1);
}

struct Figures { juce::String opening, resident, repaint, idle; };

Figures measure (const juce::File& bench, const juce::File& standalone, const Configuration& c)
{
    juce::ChildProcess child;
    Figures figures { "-", "-", "-", "-" };

    if (bench.existsAsFile()
        && child.start (juce::StringArray { bench.getFullPathName(), "--window", juce::String (c.sizeId), juce::String (c.displayScale) }))
    {
        const auto values = juce::StringArray::fromTokens (child.readAllProcessOutput().trim().fromLastOccurrenceOf ("\n", false, false), " ", {});

        if (values.size() == 4)
            figures = { juce::String (juce::roundToInt (values[0].getDoubleValue())), values[1], juce::String (values[3].getDoubleValue(), 2), "-" };
    }

    // The stand-alone's own display decides its scale; it is measured on this one only.
    if (c.displayScale == 1.0f)
        figures.idle = measureStandalone (standalone, c.sizeId);

    return figures;
}

juce::String column (const juce::String& text, int width) { return text.paddedRight (' ', width); }
}

int main (int argc, char** argv)
{
    if (argc == 4 && juce::String (argv[1]) == "--window")
        return measureWindow (juce::String (argv[2]).getIntValue(), juce::String (argv[3]).getFloatValue());

    const auto here = juce::File::getCurrentWorkingDirectory();
    juce::File referenceBench, referenceStandalone, standalone;
    int next = 1;

    if (argc >= 4 && juce::String (argv[1]) == "--reference")
    {
        referenceBench = here.getChildFile (argv[2]);
        referenceStandalone = here.getChildFile (argv[3]);
        next = 4;
    }

    if (next < argc)
        standalone = here.getChildFile (argv[next]);

    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    const auto withReference = referenceBench != juce::File();

    std::cout << "figures per window size and display scale" << (withReference ? " (reference / this build)" : "") << "\n"
              << column ("window", 16) << column ("first opening to paint, ms", 30) << column ("resident, MB", 16)
              << column ("full repaint, ms", 20) << "stand-alone idle, % of a core over 10 s" << std::endl;

    for (const auto& c : configurations)
    {
        const auto now = measure (self, standalone, c);
        const auto before = withReference ? measure (referenceBench, referenceStandalone, c) : Figures();
        const auto both = [withReference] (const juce::String& reference, const juce::String& current)
        {
            return withReference ? reference + " / " + current : current;
        };

        std::cout << column (juce::String (c.sizeName) + " " + juce::String (c.displayScale, 0) + "x", 16)
                  << column (both (before.opening, now.opening), 30) << column (both (before.resident, now.resident), 16)
                  << column (both (before.repaint, now.repaint), 20) << both (before.idle, now.idle) << std::endl;
    }

    return 0;
}

// Figures of what the plug-in window costs: opening it the first and the second time in one
// process, resident memory while it is open, one full repaint at each size, and the CPU share
// of the stand-alone program idling with its window open. Prints figures; passes no judgement.

#include "ProcessorHarness.h"
#include "product/QuelmoraTarvokVeskAudioProcessorEditor.h"
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace
{
using Clock = std::chrono::steady_clock;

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

void paintWhole (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, true);
}

/** Closes the window the way a host does: the processor hears of it first. */
void closeWindow (juce::AudioProcessor& processor, std::unique_ptr<juce::AudioProcessorEditor>& holder)
{
    processor.editorBeingDeleted (holder.get());
    holder.reset();
}

/** Construction and the first full paint of a new window, in milliseconds. */
std::pair<double, double> openWindow (QuelmoraTarvokVeskAudioProcessor& processor,
                                      std::unique_ptr<juce::AudioProcessorEditor>& holder)
{
    const auto start = Clock::now();
    holder.reset (processor.createEditorIfNeeded());
    const auto constructed = millisecondsSince (start);
    paintWhole (*holder);
    return { constructed, millisecondsSince (start) };
}

double averageRepaintMilliseconds (juce::Component& component, int count)
{
    paintWhole (component);
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i)
        paintWhole (component);
    return millisecondsSince (start) / count;
}

double processorSeconds (pid_t pid)
{
    const auto fields = juce::StringArray::fromTokens (
        juce::File ("/proc/" + juce::String (pid) + "/stat").loadFileAsString()
            .fromLastOccurrenceOf (")", false, false), " ", {});
    // After the command name: state is field 0, utime field 11, stime field 12.
    return (fields[11].getDoubleValue() + fields[12].getDoubleValue()) / (double) sysconf (_SC_CLK_TCK);
}

void measureStandalone (const juce::File& program, const juce::File& scratchHome)
{
    if (! program.existsAsFile())
    {
        std::cout << "standalone: not found at " << program.getFullPathName() << std::endl;
        return;
    }

    // The stand-alone keeps its own settings in the home folder: give it a scratch one.
    setenv ("HOME", scratchHome.getFullPathName().toRawUTF8(), 1);
    const auto path = program.getFullPathName().toStdString();
    char* arguments[] = { const_cast<char*> (path.c_str()), nullptr };
    pid_t pid = 0;

    if (posix_spawn (&pid, path.c_str(), nullptr, nullptr, arguments, environ) != 0)
    {
        std::cout << "standalone: could not start" << std::endl;
        return;
    }

    juce::Thread::sleep (4000); // start-up and the first frames are not idle time
    const auto before = processorSeconds (pid);
    juce::Thread::sleep (10000);
    const auto used = processorSeconds (pid) - before;

    kill (pid, SIGTERM);
    waitpid (pid, nullptr, 0);
    std::cout << "standalone idle with window open: " << juce::String (used * 10.0, 1) << " % of one core over 10 s" << std::endl;
}
}

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto scratch = juce::File::createTempFile ("tarvok-editor-bench");
    scratch.createDirectory();
    setenv ("XDG_CONFIG_HOME", scratch.getFullPathName().toRawUTF8(), 1);

    QuelmoraTarvokVeskAudioProcessor processor;
    ProcessorHarness::prepare (processor, ProcessorHarness::stereo(), 48000.0, 512);
    std::unique_ptr<juce::AudioProcessorEditor> holder;

    const auto residentBefore = residentMegabytes();
    const auto first = openWindow (processor, holder);
    closeWindow (processor, holder);
    const auto second = openWindow (processor, holder);

    std::cout << "first opening:  construction " << juce::String (first.first, 1) << " ms, to first paint "
              << juce::String (first.second, 1) << " ms" << std::endl;
    std::cout << "second opening: construction " << juce::String (second.first, 1) << " ms, to first paint "
              << juce::String (second.second, 1) << " ms" << std::endl;
    std::cout << "resident memory with the window open: " << residentMegabytes() << " MB (" << residentBefore
              << " MB before the first opening)" << std::endl;

    auto& editor = dynamic_cast<QuelmoraTarvokVeskAudioProcessorEditor&> (*holder);
    for (auto [id, name] : { std::pair { 1, "Small" }, std::pair { 2, "Medium" }, std::pair { 3, "Large" } })
    {
        editor.guiSizeBox.setSelectedId (id, juce::sendNotificationSync);
        std::cout << "full repaint at " << name << " (" << editor.getWidth() << "x" << editor.getHeight() << "): "
                  << juce::String (averageRepaintMilliseconds (editor, 20), 2) << " ms" << std::endl;
    }

    closeWindow (processor, holder);

    if (argc > 1)
        measureStandalone (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]), scratch);

    scratch.deleteRecursively();
    return 0;
}

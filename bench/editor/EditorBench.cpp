// Figures of what the plug-in window costs, for each window size and display scale: the first
// opening of a window in a fresh process to its first paint, the resident memory while it is
// open, one full repaint (silent, and playing a loud signal), and the stand-alone program
// idling with its window open (CPU share over 10 s, resident memory). Each figure set comes
// from a process of its own, so each opening is a first one. Window sizes at 1x run on the
// display given (Xvfb), the denser scales on Xorg servers with the dummy driver whose
// monitors have those densities (DummyXServer): the window takes its scale from the display
// as JUCE finds it there.
// Given a second build's bench and stand-alone (--reference), prints its figures beside,
// measured on the same displays.
// Prints figures; passes no judgement.
//
// With --screenshots, writes pictures of the stand-alone's Medium window at 1.5x and 2x instead.
//
// Usage: tarvok_editor_bench [--reference <bench> <stand-alone>] [<stand-alone>]
//        tarvok_editor_bench --screenshots <folder> <stand-alone>

#include "ChildProgram.h"
#include "DummyXServer.h"
#include "LoudSignal.h"
#include "ResidentMemory.h"

namespace
{
using Clock = std::chrono::steady_clock;

struct Size { int id; const char* name; };
const Size sizes[] = { { 2, "Medium" }, { 3, "Large" }, { 1, "Small" } };
const double displayScales[] = { 1.0, 1.25, 1.5, 2.0 };

// The stand-alone is measured where a user would notice it: at 1x and at 2x.
bool measuresStandalone (double displayScale) { return displayScale == 1.0 || displayScale == 2.0; }

double millisecondsSince (Clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
}

long residentMegabytes (const juce::String& process = "self") { return residentKilobytes (process) / 1024; }

/**
    Paints the window as its peer does on a display of this scale: into that many pixels per
    point, in an image kept from one paint to the next and cleared before each.
*/
void paintWhole (juce::Component& component, float displayScale, juce::Image& image)
{
    const juce::Rectangle<int> area (juce::roundToInt ((float) component.getWidth() * displayScale),
                                     juce::roundToInt ((float) component.getHeight() * displayScale));

    if (image.getBounds() != area)
        image = juce::Image (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
    else
        image.clear (area);

    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (displayScale));
    component.paintEntireComponent (g, true);
}

/** Milliseconds for one full repaint, the mean of 20. */
double timeRepaints (juce::Component& component, float displayScale, juce::Image& image)
{
    constexpr int repaints = 20;
    const auto start = Clock::now();

    for (int i = 0; i < repaints; ++i)
        paintWhole (component, displayScale, image);

    return millisecondsSince (start) / repaints;
}

void writeSettings (const juce::File& configRoot, int sizeId)
{
    const auto file = configRoot.getChildFile (TARVOK_COMPANY_NAME).getChildFile (TARVOK_PRODUCT_NAME).getChildFile ("plugin.settings");
    file.getParentDirectory().createDirectory();
    file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings><gui size=\"" + juce::String (sizeId) + "\"/></settings>\n");
}

juce::JUCEApplicationBase* noApplication() { return nullptr; }

juce::String scaleName (double scale) { return juce::String (scale).trimCharactersAtEnd ("0").trimCharactersAtEnd (".") + "x"; }

/**
    One window in this process, at the scale JUCE finds for the display:
    prints "open-ms resident-MB resident-before-MB repaint-ms display-scale loud-repaint-ms".
*/
int measureWindow (int sizeId)
{
    // JUCE takes the display's scale only in a stand-alone application (a plug-in gets its
    // scale from the host): this process stands in for the stand-alone program.
    juce::JUCEApplicationBase::createInstance = &noApplication;

    juce::ScopedJuceInitialiser_GUI juce;
    const auto scratch = juce::File::createTempFile ("tarvok-editor-bench");
    setenv ("XDG_CONFIG_HOME", scratch.getFullPathName().toRawUTF8(), 1);
    writeSettings (scratch, sizeId);

    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    const auto displayScale = display != nullptr ? (float) display->scale : 1.0f;

    QuelmoraTarvokVeskAudioProcessor processor;
    ProcessorHarness::prepare (processor, ProcessorHarness::stereo(), 48000.0, 512);

    const auto residentBefore = residentMegabytes();
    const auto start = Clock::now();
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    juce::Image window;
    paintWhole (*editor, displayScale, window);
    const auto opening = millisecondsSince (start);
    const auto resident = residentMegabytes();

    const auto repaint = timeRepaints (*editor, displayScale, window);

    // Playing, the glow over the whole window changes at every tick.
    LoudSignal::setUp (processor);
    LoudSignal::tickWindow (processor, dynamic_cast<QuelmoraTarvokVeskAudioProcessorEditor&> (*editor), 24, true);
    const auto loudRepaint = timeRepaints (*editor, displayScale, window);

    processor.editorBeingDeleted (editor.get());
    editor.reset();
    scratch.deleteRecursively();
    std::cout << opening << " " << resident << " " << residentBefore << " " << repaint << " " << displayScale << " " << loudRepaint << std::endl;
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

struct StandaloneFigures { juce::String idle = "-", resident = "-"; };

/** The stand-alone with its window open at this size on the current display, in a scratch home folder. */
class StandaloneRun
{
public:
    StandaloneRun (const juce::File& program, int sizeId)
    {
        // The stand-alone keeps its own settings in the home folder.
        scratch.createDirectory();
        const auto configRoot = scratch.getChildFile (".config");
        writeSettings (configRoot, sizeId);

        if (! program.existsAsFile())
            return;

        // Its messages (no audio server here) go nowhere: they would only clutter the figures.
        child = std::make_unique<ChildProgram> (juce::StringArray { program.getFullPathName() },
                                                ChildProgram::Options { { "HOME=" + scratch.getFullPathName(),
                                                                          "XDG_CONFIG_HOME=" + configRoot.getFullPathName() },
                                                                        {}, {}, {} });
        juce::Thread::sleep (4000); // start-up and the first frames are not idle time
    }

    ~StandaloneRun()
    {
        if (child != nullptr)
            child->stop();

        scratch.deleteRecursively();
    }

    bool isRunning() const { return child != nullptr && child->isRunning(); }
    pid_t getPid() const { return child->getPid(); }

private:
    juce::File scratch = juce::File::createTempFile ("tarvok-editor-bench-home");
    std::unique_ptr<ChildProgram> child;
};

/** The stand-alone idling for 10 s with its window open at this size on the current display. */
StandaloneFigures measureStandalone (const juce::File& program, int sizeId)
{
    const StandaloneRun run (program, sizeId);

    if (! run.isRunning())
        return {};

    const auto before = processorSeconds (run.getPid());
    juce::Thread::sleep (10000);
    const auto used = processorSeconds (run.getPid()) - before;
    return { juce::String (used * 10.0, 1), juce::String (residentMegabytes (juce::String (run.getPid()))) };
}

/** Pictures of the whole screen with the stand-alone's Medium window at each dense scale, cut to the window. */
int writeStandaloneScreenshots (const juce::File& folder, const juce::File& program)
{
    folder.createDirectory();
    auto status = 0;

    for (const auto displayScale : { 1.5, 2.0 })
    {
        const DummyXServer server (displayScale);
        const DummyXServer::ScopedUse onServer (server);
        const StandaloneRun run (program, 2);
        const auto file = folder.getChildFile ("standalone-medium-" + scaleName (displayScale) + ".png");

        // The screen is black around the window: trimming leaves the window with its title bar.
        if (! server.isRunning() || ! run.isRunning()
            || ! ChildProgram::run ({ "/bin/sh", "-c", "import -window root png:- | convert png:- -trim +repage \"$0\"", file.getFullPathName() })
                     .succeeded())
        {
            std::cerr << "no picture at " << scaleName (displayScale) << " " << server.getError() << std::endl;
            status = 1;
            continue;
        }

        std::cout << file.getFullPathName() << std::endl;
    }

    return status;
}

struct Figures { juce::String opening = "-", resident = "-", repaint = "-", loudRepaint = "-"; StandaloneFigures standalone; double displayScale = 0.0; };

/** The window's figures from a child process of this bench or a reference build's, on the current display. */
Figures measureWindowIn (const juce::File& bench, int sizeId)
{
    if (! bench.existsAsFile())
        return {};

    const auto child = ChildProgram::runAndRead ({ bench.getFullPathName(), "--window", juce::String (sizeId) });
    const auto values = juce::StringArray::fromTokens (child.text.trim().fromLastOccurrenceOf ("\n", false, false), " ", {});

    if (values.size() < 5)
        return {};

    // A build from before the loud figure prints none.
    const auto loudRepaint = values.size() > 5 ? juce::String (values[5].getDoubleValue(), 2) : juce::String ("-");
    return { juce::String (juce::roundToInt (values[0].getDoubleValue())), values[1], juce::String (values[3].getDoubleValue(), 2),
             loudRepaint, {}, values[4].getDoubleValue() };
}

juce::String column (const juce::String& text, int width) { return text.paddedRight (' ', width); }
}

int main (int argc, char** argv)
{
    const auto here = juce::File::getCurrentWorkingDirectory();

    if (argc == 3 && juce::String (argv[1]) == "--window")
        return measureWindow (juce::String (argv[2]).getIntValue());

    if (argc == 4 && juce::String (argv[1]) == "--screenshots")
        return writeStandaloneScreenshots (here.getChildFile (argv[2]), here.getChildFile (argv[3]));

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
              << column ("window", 14) << column ("first opening to paint, ms", 30) << column ("resident, MB", 16)
              << column ("full repaint, ms", 20) << column ("playing, ms", 18) << column ("stand-alone idle, % of a core over 10 s", 42)
              << "stand-alone resident, MB" << std::endl;

    for (const auto displayScale : displayScales)
    {
        // The denser scales on a server of their own; 1x on the display this bench runs on.
        std::unique_ptr<DummyXServer> server;

        if (displayScale != 1.0)
        {
            server = std::make_unique<DummyXServer> (displayScale);

            if (! server->isRunning() || server->getError().isNotEmpty())
            {
                std::cout << scaleName (displayScale) << ": no dense display: " << server->getError() << std::endl;
                continue;
            }
        }

        for (const auto& size : sizes)
        {
            Figures now, before;

            {
                std::optional<DummyXServer::ScopedUse> onServer;
                if (server != nullptr)
                    onServer.emplace (*server);

                now = measureWindowIn (self, size.id);

                if (withReference)
                    before = measureWindowIn (referenceBench, size.id);

                if (measuresStandalone (displayScale))
                {
                    now.standalone = measureStandalone (standalone, size.id);

                    if (withReference)
                        before.standalone = measureStandalone (referenceStandalone, size.id);
                }
            }

            const auto both = [withReference] (const juce::String& reference, const juce::String& current)
            {
                return withReference ? reference + " / " + current : current;
            };

            // A display that JUCE does not see at the scale it was made for says so.
            const auto found = juce::approximatelyEqual (now.displayScale, displayScale) ? juce::String()
                                                                                           : " (JUCE found " + scaleName (now.displayScale) + ")";
            std::cout << column (juce::String (size.name) + " " + scaleName (displayScale) + found, 14)
                      << column (both (before.opening, now.opening), 30) << column (both (before.resident, now.resident), 16)
                      << column (both (before.repaint, now.repaint), 20)
                      << column (both (before.loudRepaint, now.loudRepaint), 18)
                      << column (both (before.standalone.idle, now.standalone.idle), 42)
                      << both (before.standalone.resident, now.standalone.resident) << std::endl;
        }
    }

    return 0;
}

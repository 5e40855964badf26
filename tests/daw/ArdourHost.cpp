/*
 * Builds a throwaway home folder for Ardour and runs Ardour's command-line tools inside it. The
 * constructor creates the folder, links the plug-ins, has the VST3 scanned and copies the Lua
 * processors, stopping at the first step that fails and keeping its message in setupError. Both
 * the scan and later scripts go through runTool, which points the environment at that folder, so
 * the scan's cache is there when a script runs. Callers should look at the set-up error before
 * running a script.
 */
#include "ArdourHost.h"

namespace
{
const juce::String luaSessionTool ("ardour7-lua");

// Where Debian's ardour package keeps its helper programs and their libraries.
const juce::File ardourLibraryFolder ("/usr/lib/ardour7");

// Takes the first match in PATH order, as a shell does. Relative entries are resolved against the
// working directory, and an empty File means that nothing was found.
juce::File findOnPath (const juce::String& program)
{
    for (const auto& folder : juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("PATH", {}), ":", {}))
        if (const auto candidate = juce::File::getCurrentWorkingDirectory().getChildFile (folder).getChildFile (program);
            candidate.existsAsFile())
            return candidate;
    return {};
}

// Makes the folder with any missing parents, then puts a link in it under the bundle's own name,
// replacing a link already there.
bool linkInto (const juce::File& folder, const juce::File& bundle)
{
    return folder.createDirectory() && bundle.createSymbolicLink (folder.getChildFile (bundle.getFileName()), true);
}
}

juce::String ArdourHost::findMissingTool()
{
    if (findOnPath (luaSessionTool) == juce::File())
        return "Debian's ardour package is not installed (no " + luaSessionTool
             + " on PATH); scripts/install-deps.sh test installs it";
    return {};
}

ArdourHost::ArdourHost (const juce::File& vst3Bundle, const juce::File& vst3Presets, const juce::File& lv2Bundle, const juce::File& scripts)
    : home (juce::File::createTempFile ("tarvok-ardour-home")), scriptFolder (scripts)
{
    if (! home.createDirectory())
        setupError = "cannot create " + home.getFullPathName();
    if (setupError.isEmpty())
        setupError = installPlugins (vst3Bundle, vst3Presets, lv2Bundle);
    if (setupError.isEmpty())
        setupError = installConfiguration (scripts);
}

ArdourHost::~ArdourHost()
{
    // Symbolic links are removed without being followed, so the built bundles they point to stay.
    home.deleteRecursively();
}

juce::String ArdourHost::installPlugins (const juce::File& vst3Bundle, const juce::File& vst3Presets, const juce::File& lv2Bundle) const
{
    const auto vst3Folder = home.getChildFile (".vst3");
    // The link keeps the last two names of the preset path: MAKER/PLUGIN becomes
    // .vst3/presets/MAKER/PLUGIN.
    const auto presetsFolder = vst3Folder.getChildFile ("presets").getChildFile (vst3Presets.getParentDirectory().getFileName());
    if (! linkInto (vst3Folder, vst3Bundle) || ! linkInto (presetsFolder, vst3Presets) || ! linkInto (home.getChildFile (".lv2"), lv2Bundle))
        return "cannot link the plug-in bundles into " + home.getFullPathName();

    // Ardour reads a VST3 only from the cache entry that its scanner wrote for the path
    // it finds the bundle at.
    const auto scanner = ardourLibraryFolder.getChildFile ("ardour-vst3-scanner");
    if (! scanner.existsAsFile())
        return "ardour is installed but " + scanner.getFullPathName() + " is missing";

    // The scanner gets the path of the link, not of the bundle it points to, because the cache
    // entry belongs to the path scanned.
    const auto scan = runTool ({ scanner.getFullPathName(), "--force", vst3Folder.getChildFile (vst3Bundle.getFileName()).getFullPathName() },
                               60, { "LD_LIBRARY_PATH=" + ardourLibraryFolder.getFullPathName() });
    if (! scan.exit.succeeded())
        return "the VST3 scan failed (" + scan.exit.describe() + "):\n" + scan.output;
    return {};
}

juce::String ArdourHost::installConfiguration (const juce::File& scripts) const
{
    // Must match the XDG_CONFIG_HOME that runTool sets, or Ardour would not find these scripts.
    const auto configuration = home.getChildFile (".config/ardour7");
    const auto scriptsFolder = configuration.getChildFile ("scripts");
    const auto copied = scriptsFolder.createDirectory()
                     && scripts.getChildFile ("feed.lua").copyFileTo (scriptsFolder.getChildFile ("tarvok-test-feed.lua"))
                     && scripts.getChildFile ("tap.lua").copyFileTo (scriptsFolder.getChildFile ("tarvok-test-tap.lua"));
    return copied ? juce::String() : "cannot copy Ardour's configuration from " + scripts.getFullPathName();
}

ArdourHost::Run ArdourHost::runScript (const juce::String& scriptName, const juce::StringArray& arguments, int timeoutSeconds) const
{
    juce::StringArray command { findOnPath (luaSessionTool).getFullPathName(), scriptFolder.getChildFile (scriptName).getFullPathName() };
    command.addArray (arguments);
    return runTool (command, timeoutSeconds);
}

ArdourHost::Run ArdourHost::runTool (const juce::StringArray& command, int timeoutSeconds, const juce::StringArray& extraEnvironment) const
{
    // The XDG folders and LV2_PATH would otherwise lead Ardour to the user's own
    // configuration and plug-ins; `timeout` stops a hung Ardour.
    const auto path = [this] (const char* relative) { return home.getChildFile (relative).getFullPathName(); };
    ChildProgram::Options options;
    options.environment = { "VST3_PATH=",
                            "HOME=" + home.getFullPathName(),
                            "XDG_CONFIG_HOME=" + path (".config"),
                            "XDG_CACHE_HOME=" + path (".cache"),
                            "XDG_DATA_HOME=" + path (".local/share"),
                            "LV2_PATH=" + path (".lv2") };
    options.environment.addArray (extraEnvironment);
    options.output = home.getChildFile ("run.log");
    // Every run writes to the same log, so the old one goes first; otherwise a program that failed
    // to start could be reported with the previous run's output. For the same reason, runs of one
    // host must not overlap.
    options.output.deleteFile();

    // A limit of 120 sends the terminate signal after 120 seconds and, if the program is still
    // running 5 seconds later, the kill signal.
    juce::StringArray line { findOnPath ("timeout").getFullPathName(), "--kill-after=5", juce::String (timeoutSeconds) };
    line.addArray (command);

    Run run;
    run.exit = ChildProgram::run (line, options);
    run.output = options.output.loadFileAsString();
    return run;
}

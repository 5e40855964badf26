/*
 * Runs a private Xorg whose monitor size and dconf database make programs find a chosen display
 * scale. The constructor writes the files into a temporary folder, starts the server on them and
 * then sets a work area on its root window; the destructor stops the server and removes the
 * folder. ScopedUse points this process's environment at the server and puts the old values back
 * when it ends.
 */
#include "DummyXServer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace
{
    // Large enough for the biggest window at 2x (1786 x 1225 pixels).
    constexpr int screenWidth = 3840, screenHeight = 2160;
    constexpr double millimetresPerInch = 25.4, pixelsPerInchAt1x = 96.0;

    // The names of the variables ScopedUse sets.
    const char* const variables[] = { "DISPLAY", "DCONF_PROFILE", "XDG_DATA_DIRS" };

    // The size at which this many pixels have the scale's density: 3840 pixels at 2x are 3840 *
    // 25.4 / 192 = 508 mm, at 1.5x 677 mm.
    int millimetres (int pixels, double displayScale)
    {
        return juce::roundToInt (pixels * millimetresPerInch / (pixelsPerInchAt1x * displayScale));
    }
}

DummyXServer::DummyXServer (double displayScale)
    : folder (folderFile.getFile())
{
    folder.createDirectory();
    folder.getChildFile ("no-shared-data").createDirectory();
    folder.getChildFile ("no-config.d").createDirectory();
    writeConfiguration (displayScale);
    writeScaleSetting (displayScale);

    // The files have to be complete before this, as Xorg reads its configuration when it starts.
    // If only the work area fails, displayName stays set, so isRunning() is true although there is
    // an error.
    if (start() && ! announceWorkArea())
        error = "cannot set the work area on " + displayName;
}

DummyXServer::~DummyXServer()
{
    // Time to end as Xorg does, removing its lock file.
    if (server != nullptr)
        server->stop();

    // Only after the server has stopped, because its configuration and log are in this folder.
    folder.deleteRecursively();
}

void DummyXServer::writeConfiguration (double displayScale) const
{
    // Names the mode in both the Modeline and the Modes entry, which have to match. The Modeline's
    // timings are written out for 3840 x 2160, so a change of the screen constants needs new
    // timings too.
    const auto mode = juce::String (screenWidth) + "x" + juce::String (screenHeight);

    folder.getChildFile ("xorg.conf").replaceWithText (
        "Section \"ServerFlags\"\n"
        "    Option \"AutoAddDevices\" \"false\"\n"
        "    Option \"AutoEnableDevices\" \"false\"\n"
        "    Option \"DontVTSwitch\" \"true\"\n"
        "EndSection\n"
        "Section \"Device\"\n"
        "    Identifier \"dummy\"\n"
        "    Driver \"dummy\"\n"
        "    VideoRam 256000\n"
        "    Option \"Monitor-DUMMY0\" \"monitor\"\n" // the monitor's physical size goes with the output
        "EndSection\n"
        "Section \"Monitor\"\n"
        "    Identifier \"monitor\"\n"
        "    HorizSync 5.0 - 1000.0\n"
        "    VertRefresh 5.0 - 200.0\n"
        "    DisplaySize " + juce::String (millimetres (screenWidth, displayScale)) + " " + juce::String (millimetres (screenHeight, displayScale)) + "\n"
        "    Modeline \"" + mode + "\" 533.25 3840 3888 3920 4000 2160 2163 2168 2222 +hsync -vsync\n"
        "EndSection\n"
        "Section \"Screen\"\n"
        "    Identifier \"screen\"\n"
        "    Device \"dummy\"\n"
        "    Monitor \"monitor\"\n"
        "    DefaultDepth 24\n"
        "    SubSection \"Display\"\n"
        "        Depth 24\n"
        "        Modes \"" + mode + "\"\n"
        "        Virtual " + juce::String (screenWidth) + " " + juce::String (screenHeight) + "\n"
        "    EndSubSection\n"
        "EndSection\n"
        "Section \"ServerLayout\"\n"
        "    Identifier \"layout\"\n"
        "    Screen \"screen\"\n"
        "EndSection\n");
}

void DummyXServer::writeScaleSetting (double displayScale) const
{
    // Ubuntu's setting: eighths of a pixel per point, per RandR output name.
    const auto keys = folder.getChildFile ("dconf-keys");
    keys.createDirectory();
    const auto isWhole = juce::approximatelyEqual (displayScale, std::round (displayScale));
    // 1.25 is written as 10 and 1.5 as 12. A whole scale leaves the key file empty, so the
    // monitor's density decides. DUMMY0 is the same output name as in the Monitor-DUMMY0 option of
    // xorg.conf.
    keys.getChildFile ("scale").replaceWithText (isWhole ? juce::String()
                                                         : "[com/ubuntu/user-interface]\nscale-factor={'DUMMY0': "
                                                               + juce::String (juce::roundToInt (displayScale * 8.0)) + "}\n");

    const auto database = folder.getChildFile ("dconf-database");
    // The profile lists this one database and nothing else, which keeps the user's own dconf
    // settings out of the measurement.
    folder.getChildFile ("dconf-profile").replaceWithText ("file-db:" + database.getFullPathName() + "\n");

    ChildProgram::run ({ "dconf", "compile", database.getFullPathName(), keys.getFullPathName() });
}

bool DummyXServer::start()
{
    // Xorg picks a free display itself and writes its number into the pipe once it accepts
    // clients; the pipe closes unwritten if it fails.
    InheritedPipe displayNumber;
    if (! displayNumber.isOpen())
    {
        error = "no pipe";
        return false;
    }

    const auto path = [this] (const char* name) { return folder.getChildFile (name).getFullPathName(); };
    const auto log = path ("Xorg.log");
    // The empty -configdir folder keeps the system's configuration snippets out. Without -noreset
    // the server would reset when its last client leaves, and the work area would be lost as soon
    // as announceWorkArea closes its connection.
    server = std::make_unique<ChildProgram> (
        juce::StringArray { "Xorg", "-displayfd", juce::String (displayNumber.getWriteEnd()), "-config", path ("xorg.conf"),
                            "-configdir", path ("no-config.d"), "-logfile", log, "-noreset", "-nolisten", "tcp", "-ac" },
        ChildProgram::Options { {}, {}, {}, {}, &displayNumber });

    // Waits here until Xorg has written its number or the pipe has closed. An empty line means
    // failure and leaves displayName empty, which is what isRunning() tests.
    const auto number = displayNumber.readLine();
    if (number.empty())
    {
        // Exit code 127 is the customary sign that a program could not be found; any other code is
        // taken as Xorg itself giving up.
        error = server->stop (1.0).code == 127 ? juce::String ("cannot start Xorg (package xserver-xorg-core)")
                                               : "Xorg did not start: see its log (" + log + ")";
        return false;
    }

    displayName = ":" + juce::String (number);
    return true;
}

bool DummyXServer::announceWorkArea() const
{
    // JUCE counts only the screens a window manager has given a work area.
    auto* display = XOpenDisplay (displayName.toRawUTF8());
    if (display == nullptr)
        return false;

    // Left, top, width and height. Xlib expects data of format 32 as an array of long, even where
    // long has 64 bits, so a 32-bit integer type would be misread.
    const long workArea[] = { 0, 0, screenWidth, screenHeight };
    XChangeProperty (display, DefaultRootWindow (display), XInternAtom (display, "_NET_WORKAREA", False), XA_CARDINAL, 32,
                     PropModeReplace, reinterpret_cast<const unsigned char*> (workArea), 4);
    // Closing also sends the buffered requests, so no separate flush is needed. The property
    // belongs to the root window and outlasts this connection.
    XCloseDisplay (display);
    return true;
}

juce::StringPairArray DummyXServer::getEnvironment() const
{
    juce::StringPairArray environment;
    // The indices follow the order of the names in variables, so the two have to change together.
    environment.set (variables[0], displayName);
    environment.set (variables[1], folder.getChildFile ("dconf-profile").getFullPathName());
    environment.set (variables[2], folder.getChildFile ("no-shared-data").getFullPathName());
    return environment;
}

// The environment belongs to the whole process, and no reference to the server is kept: the server
// has to outlive this object for the display name and the paths to stay valid.
DummyXServer::ScopedUse::ScopedUse (const DummyXServer& server)
{
    const auto environment = server.getEnvironment();

    for (const auto* name : variables)
    {
        // Saved before setenv, which may invalidate the pointer from getenv. A variable that was
        // not set gets no entry, which is how the destructor tells it from one set to an empty
        // value.
        if (const auto* value = getenv (name))
            previous.set (name, value);

        setenv (name, environment[name].toRawUTF8(), 1);
    }
}

DummyXServer::ScopedUse::~ScopedUse()
{
    for (const auto* name : variables)
    {
        if (previous.containsKey (name))
            setenv (name, previous[name].toRawUTF8(), 1);
        else
            unsetenv (name);
    }
}

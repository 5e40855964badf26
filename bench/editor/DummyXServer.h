#pragma once

#include "ChildProgram.h"
#include <juce_core/juce_core.h>

/**
    A real X server for measuring the window on a dense display: Debian's Xorg with the dummy
    video driver, run as the current user from a configuration written into a folder of its
    own. Its one monitor has the physical size that gives the display scale's density, so
    JUCE finds the scale through RandR as it does on a desktop:

    - a whole scale from the monitor's density (JUCE rounds its DPI / 96);
    - a fractional scale (JUCE rounds any density to a whole scale) from the per-display
      scale setting that Ubuntu's desktop keeps in dconf, which JUCE reads before the density.

    GNOME's global setting, which JUCE would read before the density, is left out (programs
    on the server find no settings schemas): where its schema is installed without a GNOME
    desktop it reads 0, which JUCE takes for 1x.
*/
class DummyXServer
{
public:
    explicit DummyXServer (double displayScale);
    ~DummyXServer();

    /** True once the server accepts clients. */
    bool isRunning() const { return displayName.isNotEmpty(); }

    /** Why the server is not running. */
    juce::String getError() const { return error; }

    /** Sets the environment of this process, and so of the programs it starts, to use this server. */
    class ScopedUse
    {
    public:
        explicit ScopedUse (const DummyXServer& server);
        ~ScopedUse();

    private:
        juce::StringPairArray previous;
    };

private:
    juce::StringPairArray getEnvironment() const;
    void writeConfiguration (double displayScale) const;
    void writeScaleSetting (double displayScale) const;
    bool start();
    bool announceWorkArea() const;

    juce::TemporaryFile folderFile;
    juce::File folder;
    std::unique_ptr<ChildProgram> server;
    juce::String displayName, error;

    JUCE_DECLARE_NON_COPYABLE (DummyXServer)
};

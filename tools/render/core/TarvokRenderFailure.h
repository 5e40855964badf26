#pragma once

#include <stdexcept>
#include <system_error>
#include <vrx_framework/vrx_framework.h>

/**
    Ends a render: one line for the user and the exit status that goes with it.
    Thrown anywhere in the tool and caught once, in TarvokRenderApp.
*/
class TarvokRenderFailure : public std::runtime_error
{
public:
    enum ExitCode
    {
        fileError = 1,
        usageError = 2,
        interrupted = 130
    };

    TarvokRenderFailure (ExitCode code, const juce::String& message)
        : std::runtime_error (message.toStdString()), exitCode (code) {}

    static TarvokRenderFailure usage (const juce::String& message) { return { usageError, message }; }
    static TarvokRenderFailure file (const juce::String& message)  { return { fileError, message }; }

    /** For a thread the system would not start (out of threads or memory). */
    static TarvokRenderFailure threadNotStarted (const std::system_error& error)
    {
        return file (juce::String ("cannot start a thread (") + error.what() + ")");
    }

    /** Text from the user, cut short where it is long: a message stays one readable line. */
    static juce::String excerpt (const juce::String& text)
    {
        const auto maxLength = 60;
        return text.length() <= maxLength ? text
                                          : text.substring (0, maxLength) + "... (" + juce::String (text.length()) + " characters)";
    }

    static juce::String quote (const juce::String& text) { return "\"" + excerpt (text) + "\""; }

    const ExitCode exitCode;
};

/*
 * Starts a program with fork and execve and turns its wait status into a ChildExit. The
 * constructor resolves the program and builds argument, environment and path strings before the
 * fork, so the child is left with system calls alone. From then on `ending` is the shared state:
 * it is empty until record() stores a result, or is set at once when fork fails, and after that
 * nothing waits for or signals pid again. run, runAndRead, stop and the destructor all rest on
 * isRunning and waitForExit.
 */
#include "ChildProgram.h"
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace
{
std::vector<std::string> mergedEnvironment (const juce::StringArray& changes)
{
    std::vector<std::string> result;
    const auto isChanged = [&changes] (const juce::String& entry)
    {
        // The name keeps its "=", so changing "HOME=/tmp" drops the inherited "HOME=/root" but
        // leaves "HOMEDIR=/x" alone.
        const auto name = entry.upToFirstOccurrenceOf ("=", true, false);
        return std::any_of (changes.begin(), changes.end(), [&name] (const auto& change) { return change.startsWith (name); });
    };

    for (auto** entry = environ; *entry != nullptr; ++entry)
        if (! isChanged (*entry))
            result.push_back (*entry);
    // A bare "NAME=" has done its work above by dropping the inherited entry, so it is not added
    // itself.
    for (const auto& change : changes)
        if (! change.endsWithChar ('='))
            result.push_back (change.toStdString());
    return result;
}

// The pointers lead into the strings of `words`, which must stay alive and unchanged until execve
// has read them. The closing null is how execve finds the end of the list.
std::vector<char*> pointersTo (std::vector<std::string>& words)
{
    std::vector<char*> pointers;
    for (auto& word : words)
        pointers.push_back (word.data());
    pointers.push_back (nullptr);
    return pointers;
}

std::string pathOr (const juce::File& file, const char* fallback)
{
    return file == juce::File() ? fallback : file.getFullPathName().toStdString();
}

/** The program's file: a name without a folder is looked for on PATH, as a shell does. */
std::string findProgram (const juce::String& name)
{
    if (name.containsChar ('/'))
        return name.toStdString();

    for (const auto& folder : juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("PATH", {}), ":", {}))
    {
        // Relative PATH entries are skipped, since juce::File wants absolute paths; the empty File
        // then fails the check below.
        const auto candidate = juce::File::isAbsolutePath (folder) ? juce::File (folder).getChildFile (name) : juce::File();
        if (candidate.existsAsFile() && access (candidate.getFullPathName().toRawUTF8(), X_OK) == 0)
            return candidate.getFullPathName().toStdString();
    }
    // execve searches no PATH and takes this as a path from the working folder; when nothing is
    // there, the child exits with 127.
    return name.toStdString();
}

/** In the child, between fork and exec: only async-signal-safe calls. */
[[noreturn]] void becomeProgram (pid_t test, char** argv, char** envp, const char* folder, const char* output, const char* errors,
                                 int inheritedDescriptor)
{
    // A test that dies leaves nothing running: its own process group is out of reach of
    // whatever ends the test.
    prctl (PR_SET_PDEATHSIG, SIGKILL);
    // The death signal covers only a parent that dies after the prctl call. If the test was gone
    // before it, the child already has another parent and must end itself.
    if (getppid() != test)
        _exit (127);

    setpgid (0, 0);
    dup2 (open ("/dev/null", O_RDONLY), STDIN_FILENO);
    dup2 (open (output, O_WRONLY | O_CREAT | O_APPEND, 0644), STDOUT_FILENO);
    // Without an errors file this duplicates standard output, so it has to come after standard
    // output was redirected.
    dup2 (errors != nullptr ? open (errors, O_WRONLY | O_CREAT | O_APPEND, 0644) : STDOUT_FILENO, STDERR_FILENO);
    // InheritedPipe opens its ends close-on-exec; clearing the flag here, in the child alone, lets
    // just this program keep the write end.
    if (inheritedDescriptor >= 0)
        fcntl (inheritedDescriptor, F_SETFD, 0);

    if (folder == nullptr || chdir (folder) == 0)
        execve (argv[0], argv, envp);
    // Reached only when chdir or execve failed. _exit skips the exit handlers and stream buffers
    // that the child copied from the test.
    _exit (127);
}
}

juce::String ChildExit::describe() const
{
    if (signal != 0)
        return "killed by signal " + juce::String (signal) + " (" + juce::String (strsignal (signal)) + ")";
    return "exit status " + juce::String (code);
}

std::ostream& operator<< (std::ostream& stream, const ChildExit& exit)
{
    return stream << exit.describe();
}

ChildProgram::ChildProgram (const juce::StringArray& arguments, const Options& options)
{
    std::vector<std::string> words;
    // Only the first word names the program and is looked up; the rest pass through unchanged.
    for (const auto& argument : arguments)
        words.push_back (words.empty() ? findProgram (argument) : argument.toStdString());
    auto variables = mergedEnvironment (options.environment);
    auto argv = pointersTo (words), envp = pointersTo (variables);

    const auto folder = pathOr (options.folder, ""), output = pathOr (options.output, "/dev/null"),
               errors = pathOr (options.errors, "");

    const auto inheritedDescriptor = options.pipe != nullptr ? options.pipe->getWriteEnd() : -1;
    // Taken before the fork, so that the child can compare it with getppid().
    const auto test = getpid();
    pid = fork();
    if (pid == 0)
        becomeProgram (test, argv.data(), envp.data(), folder.empty() ? nullptr : folder.c_str(), output.c_str(),
                       errors.empty() ? nullptr : errors.c_str(), inheritedDescriptor);
    // A failed fork leaves pid at -1, which waitpid and kill would take to mean many processes.
    // Setting `ending` at once keeps the other methods from using it.
    if (pid > 0)
        setpgid (pid, pid); // also here, so that a stop right after the start reaches the group
    else
        ending = ChildExit { 127, 0 };
}

ChildProgram::~ChildProgram()
{
    // With no grace time, SIGKILL follows SIGTERM almost immediately, and stop() also waits, so no
    // zombie stays behind.
    if (isRunning())
        stop (0.0);
}

ChildExit ChildProgram::run (const juce::StringArray& arguments, const Options& options)
{
    return ChildProgram (arguments, options).waitForExit();
}

ChildProgram::Output ChildProgram::runAndRead (const juce::StringArray& arguments, Options options)
{
    const juce::TemporaryFile log (".log");
    options.output = log.getFile();
    // An unset errors file sends standard error to the same log. The log is read before the
    // TemporaryFile goes and deletes it.
    options.errors = juce::File();
    const auto exit = run (arguments, options);
    return { exit, log.getFile().loadFileAsString() };
}

void ChildProgram::record (int status)
{
    ending = WIFSIGNALED (status) ? ChildExit { -1, WTERMSIG (status) } : ChildExit { WEXITSTATUS (status), 0 };
}

bool ChildProgram::isRunning()
{
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the program runs, so `ending` stays empty. The call
    // that returns pid also reaps the program, which is why the status must be recorded right
    // here.
    if (! ending.has_value() && waitpid (pid, &status, WNOHANG) == pid)
        record (status);
    return ! ending.has_value();
}

ChildExit ChildProgram::waitForExit()
{
    int status = 0;
    if (! ending.has_value() && waitpid (pid, &status, 0) == pid)
        record (status);
    // If waitpid fails, the default ChildExit has code -1 and signal 0, which does not count as
    // success.
    return ending.value_or (ChildExit {});
}

bool ChildProgram::sendSignal (int signal) const
{
    // While `ending` is empty the program has not been reaped, so its pid cannot yet belong to
    // another process.
    return ! ending.has_value() && kill (pid, signal) == 0;
}

ChildExit ChildProgram::stop (double graceSeconds)
{
    if (! isRunning())
        return *ending;

    // A negative pid addresses the whole process group, so programs that the child started in it
    // are asked too.
    kill (-pid, SIGTERM);
    kill (-pid, SIGCONT); // a stopped program acts on its signals only once it runs again
    // A grace of 2.5 seconds gives 2500 ms, polled about every 10 ms, so a program that ends early
    // is noticed soon.
    const auto end = juce::Time::getMillisecondCounterHiRes() + graceSeconds * 1000.0;
    while (isRunning() && juce::Time::getMillisecondCounterHiRes() < end)
        std::this_thread::sleep_for (std::chrono::milliseconds (10));

    if (isRunning())
        kill (-pid, SIGKILL);
    return waitForExit();
}

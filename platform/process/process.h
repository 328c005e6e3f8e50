#pragma once
// Starting the suite's programs, a second copy of ourselves, and documents.
// Everything goes through CurrentLauncher() so that the headless driver can
// install a RecordingLauncher. Names and arguments are 1252 text.
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace process {

// A program started as a task: enough to tell later whether that very
// process still runs (a pid alone may be reused). Empty when none.
struct Task {
    long pid = 0;
    unsigned long long start = 0;  // the process's start time, in clock ticks since boot
    bool empty() const { return pid == 0; }
    friend bool operator==(const Task&, const Task&) = default;
};

// This process, as a Task.
Task ThisProcess();

// The allocator keeps what the process frees for its next use instead of
// handing it back to the system at every free: a search over a large
// folder takes and frees some hundred kilobytes, and memory handed back and
// taken again costs a page fault for each of its pages at every search.
// Called first thing by the program (and by what measures it).
void TieniLaMemoriaLiberata();
// Whether that very process still runs on this machine (whatever launcher is
// installed): a process ended, or ended and not yet reaped, does not.
bool Running(const Task& task);

class Launcher {
public:
    virtual ~Launcher() = default;
    // Starts a program of the suite folder DirQX by name (".exe" optional,
    // letter case ignored), not awaited. "notepad" opens args[0] in the
    // desktop text editor. False with an Italian message when it cannot start.
    virtual bool StartProgram(std::string_view name, const std::vector<std::string>& args,
                              std::string& error) = 0;
    // Starts a second copy of this program, same environment and folder.
    virtual bool StartSelf(const std::vector<std::string>& args, std::string& error) = 0;
    // Opens a document with the desktop's registered program.
    virtual bool OpenDocument(std::string_view path, std::string& error) = 0;
    // As StartProgram, and `task` names the process started (left empty
    // where the launcher cannot tell).
    virtual bool StartTask(std::string_view name, const std::vector<std::string>& args, Task& task,
                           std::string& error) {
        task = {};
        return StartProgram(name, args, error);
    }
    // Whether the task still runs.
    virtual bool TaskRunning(const Task&) { return false; }
    // Brings the task's windows to the front; false where that cannot be done.
    virtual bool ActivateTask(const Task&) { return false; }
};

Launcher& CurrentLauncher();
void SetLauncher(Launcher* launcher);  // nullptr restores the real launcher

// The message of a program that is not in the suite folder.
std::string ProgramNotFoundMessage(std::string_view name, std::string_view folder);

// The real launcher: argv arrays (never a shell), double fork + setsid, so
// nothing is awaited and no zombie is left. Programs come only from DirQX of
// files::CurrentWorkstation(), never from the data folder or PATH.
class RealLauncher : public Launcher {
public:
    bool StartProgram(std::string_view name, const std::vector<std::string>& args,
                      std::string& error) override;
    bool StartSelf(const std::vector<std::string>& args, std::string& error) override;
    bool OpenDocument(std::string_view path, std::string& error) override;
    bool StartTask(std::string_view name, const std::vector<std::string>& args, Task& task,
                   std::string& error) override;
    bool TaskRunning(const Task& task) override;
    bool ActivateTask(const Task& task) override;
};

// Records every call and answers as configured; starts nothing.
class RecordingLauncher : public Launcher {
public:
    enum class Kind { Program, Self, Document, Activate };
    struct Call {
        Kind kind;
        std::string name;  // program name or document path; "" for Self
        std::vector<std::string> args;
        friend bool operator==(const Call&, const Call&) = default;
    };

    std::vector<Call> calls;
    bool programResult = true;
    bool selfResult = true;
    bool documentResult = true;
    std::string errorText = "Avvio non riuscito.";  // error given when a result is false
    // Program names (letter case and ".exe" ignored) that answer as missing,
    // with the real launcher's message.
    std::set<std::string> missingPrograms;
    // Pids of the tasks started here that still run (each task started is
    // given the next pid and counts as running until taken out).
    std::set<long> runningTasks;
    long lastTask = 0;

    bool StartProgram(std::string_view name, const std::vector<std::string>& args,
                      std::string& error) override;
    bool StartSelf(const std::vector<std::string>& args, std::string& error) override;
    bool OpenDocument(std::string_view path, std::string& error) override;
    bool StartTask(std::string_view name, const std::vector<std::string>& args, Task& task,
                   std::string& error) override;
    bool TaskRunning(const Task& task) override;
    bool ActivateTask(const Task& task) override;
};

}  // namespace process

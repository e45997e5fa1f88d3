#pragma once
// The command interpreter, on this host: the standard shell /bin/sh (on Windows cmd.exe
// of the system folder), started as a child process that the caller waits for.
#include "platform/file_handle.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One child process. The object owns it: its destructor waits for a child that is still
// running, so no child outlives the code that started it.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(ChildProcess const&) = delete;
    ChildProcess& operator=(ChildProcess const&) = delete;

    // Starts /bin/sh -c command with this program's environment and standard streams.
    // The child takes the keyboard break by default, whatever this program does with it.
    [[nodiscard]] OsError start_shell(std::string const& command);
    // Waits until the child ends; its exit status is not kept.
    [[nodiscard]] OsError wait();
    bool is_running() const { return m_process_id > 0; }

private:
    // The host's process id or handle; -1 when no child runs.
    std::intptr_t m_process_id { -1 };
};

// The text given to the shell for a command. The old command interpreter looked in the
// current directory before anywhere else, so a first word without a "/" that names an
// executable file here is given as "./word" (cmd.exe looks there itself: the text is the
// command unchanged). A first word the shell would read as
// anything but a plain command name (quoting, an expansion, an assignment, a reserved
// word, a redirection right after it) is left alone.
std::string shell_command_text(std::string_view command);

// The command interpreter as messages name it: /bin/sh, or the path of cmd.exe.
std::string command_interpreter_name();

// True when the current directory holds an entry of this name that is not an executable
// file: the shell then looks the command up on the search path instead. (cmd.exe has
// rules of its own: never.)
bool is_here_but_not_executable(std::string const& name);

// A program run to completion with its standard output taken into memory: standard
// input is empty and standard error is dropped. A child that outlives its time limit, or
// writes more than its output limit, is killed (with every process it started), so a
// program that loops or floods costs no more than the limits.
struct CapturedRun {
    // The program (a name without "/" is looked up on the search path) and its arguments.
    std::vector<std::string> arguments;
    // The child's current directory; empty: this program's.
    std::string working_directory;
    std::chrono::milliseconds time_limit { 0 }; // 0: none
    std::size_t output_limit { 64 * 1024 * 1024 };
    // Given the output piece by piece as it comes, in place of keeping it in the result.
    std::function<void(std::string_view)> output_sink;
};

struct CapturedResult {
    std::string output; // empty when an output sink takes it
    std::size_t output_size { 0 };
    // The exit status when the child ended by itself; -1 when a signal ended it.
    int exit_status { -1 };
    bool ended_by_time_limit { false };
    bool ended_by_output_limit { false };
};

// Fails only when the child cannot be started or waited for (ENOENT: no such program).
[[nodiscard]] OsError run_captured(CapturedRun const& run, CapturedResult& result);

// Runs the old command interpreter's tail "/C command": the command after "/C " goes to
// the shell, and the call returns when it has ended. While it runs, the keyboard break
// is the child's alone: this program ignores it, and its own handling comes back
// afterwards. A tail without "/C " starts nothing and gives EINVAL.
[[nodiscard]] OsError run_command_interpreter(std::string_view command_tail);

}

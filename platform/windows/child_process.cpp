#include "platform/child_process.h"
#include "platform/windows/win32_error.h"

#include <cerrno>
#include <windows.h>

namespace platform {

namespace {

    // The keyboard break handled by doing nothing for the lifetime of the object, so that
    // it reaches the child alone, which shares the console; the earlier handling comes
    // back afterwards. A handler, unlike ignoring the break, is not passed on to the child.
    BOOL WINAPI leave_to_the_child(DWORD event) { return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT; }

    class KeyboardBreakIgnored {
    public:
        KeyboardBreakIgnored()
            : m_added(::SetConsoleCtrlHandler(leave_to_the_child, TRUE) != 0)
        {
        }
        ~KeyboardBreakIgnored()
        {
            if (m_added)
                ::SetConsoleCtrlHandler(leave_to_the_child, FALSE);
        }
        KeyboardBreakIgnored(KeyboardBreakIgnored const&) = delete;
        KeyboardBreakIgnored& operator=(KeyboardBreakIgnored const&) = delete;

    private:
        bool m_added;
    };

    // cmd.exe of the system folder, not one that the current directory or the path offers.
    std::string command_interpreter_path()
    {
        char folder[MAX_PATH + 1] {};
        UINT length = ::GetSystemDirectoryA(folder, MAX_PATH);
        std::string path(folder, length > 0 && length <= MAX_PATH ? length : 0);
        if (!path.empty() && path.back() != '\\')
            path += '\\';
        return path + "cmd.exe";
    }

}

ChildProcess::~ChildProcess() { (void)wait(); }

OsError ChildProcess::start_shell(std::string const& command)
{
    if (OsError error = wait())
        return error;
    std::string interpreter = command_interpreter_path();
    // cmd.exe takes the rest of its command line after /C as the command, as it stands.
    std::string command_line = "cmd.exe /C " + command;
    STARTUPINFOA startup {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process {};
    if (!::CreateProcessA(interpreter.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
            &startup, &process))
        return last_error();
    ::CloseHandle(process.hThread);
    m_process_id = reinterpret_cast<std::intptr_t>(process.hProcess);
    return 0;
}

OsError ChildProcess::wait()
{
    if (m_process_id <= 0)
        return 0;
    HANDLE process = reinterpret_cast<HANDLE>(m_process_id);
    m_process_id = -1;
    OsError error = ::WaitForSingleObject(process, INFINITE) == WAIT_FAILED ? last_error() : 0;
    ::CloseHandle(process);
    return error;
}

std::string shell_command_text(std::string_view command) { return std::string(command); }

// cmd.exe has rules of its own for what it runs from here (a.bat, a.exe, ...).
bool is_here_but_not_executable(std::string const&) { return false; }

std::string command_interpreter_name() { return command_interpreter_path(); }

OsError run_command_interpreter(std::string_view command_tail)
{
    // The old interpreter took the switch in either case.
    constexpr std::string_view run_and_end = "/C ";
    if (!command_tail.starts_with(run_and_end) && !command_tail.starts_with("/c "))
        return EINVAL;
    KeyboardBreakIgnored ignored;
    ChildProcess child;
    if (OsError error = child.start_shell(std::string(command_tail.substr(run_and_end.size()))))
        return error;
    return child.wait();
}

}

namespace platform {

// boxindex, the one caller, is a POSIX program; the Windows build has no use for this.
OsError run_captured(CapturedRun const&, CapturedResult& result)
{
    result = CapturedResult {};
    return ENOSYS;
}

}

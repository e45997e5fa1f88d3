#include "platform/child_process.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {

    constexpr std::string_view shell_path = "/bin/sh";

    // SIGINT ignored for the lifetime of the object, then the earlier handling restored.
    class KeyboardBreakIgnored {
    public:
        KeyboardBreakIgnored()
        {
            struct sigaction ignore { };
            ignore.sa_handler = SIG_IGN;
            sigemptyset(&ignore.sa_mask);
            m_saved_ok = sigaction(SIGINT, &ignore, &m_saved) == 0;
        }
        ~KeyboardBreakIgnored()
        {
            if (m_saved_ok)
                sigaction(SIGINT, &m_saved, nullptr);
        }
        KeyboardBreakIgnored(KeyboardBreakIgnored const&) = delete;
        KeyboardBreakIgnored& operator=(KeyboardBreakIgnored const&) = delete;

    private:
        struct sigaction m_saved { };
        bool m_saved_ok { false };
    };

    // Bytes that are never special to the shell inside or at the end of a command name.
    bool is_plain_name_byte(unsigned char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.'
            || c == '_' || c == '-' || c == '+' || c >= 0x80;
    }

    // Where a plain command name may end without the shell joining the next byte to it.
    bool ends_a_name(std::string_view rest)
    {
        if (rest.empty())
            return true;
        char c = rest.front();
        return c == ' ' || c == '\t' || c == '\n' || c == ';' || c == '&' || c == '|';
    }

    bool is_reserved_word(std::string_view word)
    {
        constexpr std::array<std::string_view, 13> reserved = { "if", "then", "else", "elif", "fi", "do",
            "done", "case", "esac", "while", "until", "for", "in" };
        return std::find(reserved.begin(), reserved.end(), word) != reserved.end();
    }

    bool is_executable_file_here(std::string const& name)
    {
        struct stat status { };
        return ::stat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode)
            && ::access(name.c_str(), X_OK) == 0;
    }

}

ChildProcess::~ChildProcess() { (void)wait(); }

OsError ChildProcess::start_shell(std::string const& command)
{
    if (OsError error = wait())
        return error;
    posix_spawnattr_t attributes;
    if (int error = posix_spawnattr_init(&attributes))
        return error;
    // A program that ignores SIGINT passes the ignoring on through exec; the child
    // must take a break as any command does.
    sigset_t default_signals;
    sigemptyset(&default_signals);
    sigaddset(&default_signals, SIGINT);
    int error = posix_spawnattr_setsigdefault(&attributes, &default_signals);
    if (error == 0)
        error = posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    std::string shell(shell_path);
    std::string option = "-c";
    std::string text = command;
    char* arguments[] = { shell.data(), option.data(), text.data(), nullptr };
    pid_t process_id = -1;
    if (error == 0)
        error = posix_spawn(&process_id, shell.c_str(), nullptr, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    if (error != 0)
        return error;
    m_process_id = process_id;
    return 0;
}

OsError ChildProcess::wait()
{
    if (m_process_id <= 0)
        return 0;
    pid_t process_id = m_process_id;
    m_process_id = -1;
    int status = 0;
    while (::waitpid(process_id, &status, 0) < 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

std::string shell_command_text(std::string_view command)
{
    std::string text(command);
    std::size_t start = command.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return text;
    std::size_t end = start;
    while (end < command.size() && is_plain_name_byte(static_cast<unsigned char>(command[end])))
        ++end;
    std::string_view word = command.substr(start, end - start);
    if (word.empty() || !ends_a_name(command.substr(end)) || is_reserved_word(word))
        return text;
    if (!is_executable_file_here(std::string(word)))
        return text;
    text.insert(start, "./");
    return text;
}

std::string command_interpreter_name() { return std::string(shell_path); }

bool is_here_but_not_executable(std::string const& name)
{
    struct stat status { };
    return ::lstat(name.c_str(), &status) == 0 && !is_executable_file_here(name);
}

OsError run_command_interpreter(std::string_view command_tail)
{
    // The old interpreter took the switch in either case.
    constexpr std::string_view run_and_end = "/C ";
    if (!command_tail.starts_with(run_and_end) && !command_tail.starts_with("/c "))
        return EINVAL;
    KeyboardBreakIgnored ignored;
    ChildProcess child;
    if (OsError error = child.start_shell(shell_command_text(command_tail.substr(run_and_end.size()))))
        return error;
    return child.wait();
}

}

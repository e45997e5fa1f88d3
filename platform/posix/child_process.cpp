/*
 * Starts other programs with posix_spawn and waits for them, in two ways. ChildProcess runs a
 * shell command on the caller's own standard streams, and run_command_interpreter builds on it
 * after checking the switch and adjusting the command name. run_captured runs an argument list
 * without a shell, collects its standard output through a pipe, and ends it when a time or output
 * limit is reached. In both, a started child is waited for before its owning object goes, and
 * errors come back as errno values.
 */
#include "platform/child_process.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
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
            // The destructor puts back the saved handling only if it was really obtained here.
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
        // Bytes from 0x80 up are let through, so names in UTF-8 or an older 8-bit code page
        // qualify. A slash is not, so a name with a path is never taken for a plain one.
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

    // These words are shell syntax in command position; putting "./" before one would turn a loop
    // or condition into a program call.
    bool is_reserved_word(std::string_view word)
    {
        constexpr std::array<std::string_view, 13> reserved = { "if", "then", "else", "elif", "fi", "do",
            "done", "case", "esac", "while", "until", "for", "in" };
        return std::find(reserved.begin(), reserved.end(), word) != reserved.end();
    }

    bool is_executable_file_here(std::string const& name)
    {
        struct stat status { };
        // A directory can also pass the X_OK test, hence the check for a regular file.
        return ::stat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode)
            && ::access(name.c_str(), X_OK) == 0;
    }

}

ChildProcess::~ChildProcess() { (void)wait(); }

OsError ChildProcess::start_shell(std::string const& command)
{
    // An earlier child is waited for first, since its process id is about to be replaced.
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
    // The posix_spawn calls return their error number instead of setting errno. Each step runs
    // only if error is still 0, so the attributes are destroyed at one place whatever failed.
    int error = posix_spawnattr_setsigdefault(&attributes, &default_signals);
    if (error == 0)
        error = posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    // The argument array wants writable char pointers, so the words are local strings that outlive
    // the spawn call.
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

// Returns 0 once the child is reaped, whatever its exit status, and also when there is no child.
// It may therefore be called repeatedly, as the destructor does.
OsError ChildProcess::wait()
{
    if (m_process_id <= 0)
        return 0;
    pid_t process_id = m_process_id;
    // Forgotten before waiting: once reaped, the id may be given to another process and must not
    // be waited for again.
    m_process_id = -1;
    int status = 0;
    while (::waitpid(process_id, &status, 0) < 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

// Makes a program in the current directory run by its bare name, which the shell would look up
// through PATH alone. With an executable file prog here, "  prog x" becomes "  ./prog x"; "prog=1"
// and "dir/prog" stay as they are, because the byte after the name does not end it.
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
    // lstat does not follow links, so a link that leads nowhere counts as here, as does a
    // directory.
    return ::lstat(name.c_str(), &status) == 0 && !is_executable_file_here(name);
}

namespace {

    // Both ends of a pipe, closed when the object goes.
    class Pipe {
    public:
        Pipe() = default;
        ~Pipe()
        {
            close_read();
            close_write();
        }
        Pipe(Pipe const&) = delete;
        Pipe& operator=(Pipe const&) = delete;
        // Close-on-exec keeps both ends out of the started program; the copy made on its
        // descriptor 1 does not carry the flag.
        OsError open() { return ::pipe2(m_ends, O_CLOEXEC) == 0 ? 0 : errno; }
        int read_end() const { return m_ends[0]; }
        int write_end() const { return m_ends[1]; }
        void close_read()
        {
            if (m_ends[0] >= 0)
                ::close(m_ends[0]);
            m_ends[0] = -1;
        }
        void close_write()
        {
            if (m_ends[1] >= 0)
                ::close(m_ends[1]);
            m_ends[1] = -1;
        }

    private:
        int m_ends[2] { -1, -1 };
    };

    // The child of run_captured: a process group of its own, so that a kill takes every
    // process it started, and the group reaped however the run ends.
    class CapturedChild {
    public:
        explicit CapturedChild(pid_t process_id)
            : m_process_id(process_id)
        {
        }
        ~CapturedChild()
        {
            // Reached with a live id when run_captured returns early, for instance after a failed
            // poll. After a normal end the id is -1 and nothing is killed.
            if (m_process_id > 0) {
                kill();
                int status = 0;
                (void)wait(status);
            }
        }
        CapturedChild(CapturedChild const&) = delete;
        CapturedChild& operator=(CapturedChild const&) = delete;
        // A negative id addresses the whole process group, which has the child's own id because it
        // is spawned with group 0. It must not be called once the id is -1.
        void kill() const { ::kill(-m_process_id, SIGKILL); }
        OsError wait(int& status)
        {
            while (::waitpid(m_process_id, &status, 0) < 0) {
                if (errno != EINTR)
                    return errno;
            }
            m_process_id = -1;
            return 0;
        }
        // True once the child has ended (and is reaped).
        bool has_ended(int& status)
        {
            pid_t got = ::waitpid(m_process_id, &status, WNOHANG);
            // ECHILD means there is no such child left to wait for; counting it as ended keeps the
            // caller's loop from running on.
            if (got == m_process_id || (got < 0 && errno == ECHILD)) {
                m_process_id = -1;
                return true;
            }
            return false;
        }

    private:
        pid_t m_process_id;
    };

    // Spawn settings freed when the object goes.
    struct SpawnSettings {
        // Each part records whether its own init succeeded, so the destructor frees just what was
        // set up.
        SpawnSettings()
        {
            attributes_ok = posix_spawnattr_init(&attributes) == 0;
            actions_ok = posix_spawn_file_actions_init(&actions) == 0;
        }
        ~SpawnSettings()
        {
            if (attributes_ok)
                posix_spawnattr_destroy(&attributes);
            if (actions_ok)
                posix_spawn_file_actions_destroy(&actions);
        }
        SpawnSettings(SpawnSettings const&) = delete;
        SpawnSettings& operator=(SpawnSettings const&) = delete;
        posix_spawnattr_t attributes;
        posix_spawn_file_actions_t actions;
        bool attributes_ok { false };
        bool actions_ok { false };
    };

}

OsError run_captured(CapturedRun const& run, CapturedResult& result)
{
    result = CapturedResult {};
    if (run.arguments.empty())
        return EINVAL;
    Pipe output;
    if (OsError error = output.open())
        return error;
    SpawnSettings settings;
    if (!settings.attributes_ok || !settings.actions_ok)
        return ENOMEM;
    // File actions run in the child in the order added: input from /dev/null, output into the
    // pipe, error text dropped, then the change of directory.
    int error = posix_spawn_file_actions_addopen(&settings.actions, 0, "/dev/null", O_RDONLY, 0);
    if (error == 0)
        error = posix_spawn_file_actions_adddup2(&settings.actions, output.write_end(), 1);
    if (error == 0)
        error = posix_spawn_file_actions_addopen(&settings.actions, 2, "/dev/null", O_WRONLY, 0);
    if (error == 0 && !run.working_directory.empty())
        error = posix_spawn_file_actions_addchdir_np(&settings.actions, run.working_directory.c_str());
    sigset_t default_signals;
    sigemptyset(&default_signals);
    sigaddset(&default_signals, SIGINT);
    // SIGPIPE is set back to its default too, so a child that writes after the read end is closed
    // is stopped even if this process ignores the signal.
    sigaddset(&default_signals, SIGPIPE);
    if (error == 0)
        error = posix_spawnattr_setsigdefault(&settings.attributes, &default_signals);
    if (error == 0)
        error = posix_spawnattr_setpgroup(&settings.attributes, 0);
    if (error == 0)
        error = posix_spawnattr_setflags(&settings.attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    // The pointers in argv lead into these copies, so words must not change until the spawn is
    // done.
    std::vector<std::string> words = run.arguments;
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t process_id = -1;
    if (error == 0)
        error = posix_spawnp(&process_id, argv[0], &settings.actions, &settings.attributes, argv.data(), environ);
    if (error != 0)
        return error;
    CapturedChild child(process_id);
    // While this process held the write end, read would never report the end of the data.
    output.close_write();

    using clock = std::chrono::steady_clock;
    auto const deadline = clock::now() + run.time_limit;
    char buffer[65536];
    for (;;) {
        int wait_ms = -1;
        // A limit of zero or less means none, and poll then waits without end.
        if (run.time_limit.count() > 0) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
            if (left <= 0) {
                result.ended_by_time_limit = true;
                break;
            }
            // Capped at one minute so the value fits an int; a poll that times out goes round and
            // works out the remaining time anew.
            wait_ms = static_cast<int>(std::min<long long>(left, 1000 * 60));
        }
        pollfd ready { output.read_end(), POLLIN, 0 };
        int count = ::poll(&ready, 1, wait_ms);
        if (count < 0 && errno != EINTR)
            return errno;
        if (count <= 0)
            continue;
        ssize_t got = ::read(output.read_end(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        // 0 means that every holder of the write end has closed it, which can be later than the
        // child's own end if it left processes behind.
        if (got <= 0)
            break;
        // Cannot wrap, since output_size never passes the limit. With a limit of 10 and 8 bytes
        // kept, a read of 5 leaves room for 2: those are delivered and the run is cut off. Output
        // of exactly 10 bytes is not cut off.
        std::size_t room = run.output_limit - result.output_size;
        std::string_view piece(buffer, std::min(room, static_cast<std::size_t>(got)));
        // The piece points into buffer, which the next read overwrites, so a sink must copy what
        // it wants to keep.
        if (run.output_sink)
            run.output_sink(piece);
        else
            result.output += piece;
        result.output_size += piece.size();
        if (piece.size() < static_cast<std::size_t>(got)) {
            result.ended_by_output_limit = true;
            break;
        }
    }
    output.close_read();
    int status = 0;
    // A child may close its output and go on: the time limit still holds until it ends.
    while (!result.ended_by_time_limit && !result.ended_by_output_limit && !child.has_ended(status)) {
        // Checks about every 2 milliseconds, because waitpid has no time limit of its own.
        if (run.time_limit.count() > 0 && clock::now() >= deadline)
            result.ended_by_time_limit = true;
        else
            ::usleep(2000);
    }
    if (result.ended_by_time_limit || result.ended_by_output_limit) {
        child.kill();
        if (OsError wait_error = child.wait(status))
            return wait_error;
    }
    // A child ended by a signal, such as the kill above, has no exit code, so exit_status keeps
    // its initial value.
    if (WIFEXITED(status))
        result.exit_status = WEXITSTATUS(status);
    return 0;
}

OsError run_command_interpreter(std::string_view command_tail)
{
    // The old interpreter took the switch in either case.
    constexpr std::string_view run_and_end = "/C ";
    // Both spellings are three bytes long, so the same cut serves either: "/C dir" leaves "dir".
    if (!command_tail.starts_with(run_and_end) && !command_tail.starts_with("/c "))
        return EINVAL;
    // Set before the child starts and undone after it is reaped, so Ctrl-C ends the command and
    // not this process. start_shell gives the child the default handling back.
    KeyboardBreakIgnored ignored;
    ChildProcess child;
    if (OsError error = child.start_shell(shell_command_text(command_tail.substr(run_and_end.size()))))
        return error;
    // Reports only whether waiting worked; the command's own exit status is not passed on.
    return child.wait();
}

}

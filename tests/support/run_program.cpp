/*
 * Each run is a child process joined to the parent by three pipes. run_merger and run_shell only
 * fill in RunOptions; run_program does the work, with one poll loop that feeds the input, drains
 * both outputs and checks the interrupt and the time limit. The pipes exist before the fork, and
 * the child is reaped only after the loop has ended and the parent's pipe ends are closed. The
 * other functions find programs and data from build-time folders and environment variables.
 */
#include "tests/support/run_program.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace suite_test {

namespace {
    // Sets the descriptor to -1, which the poll loop reads as finished and which makes a second
    // call do nothing.
    void close_quietly(int& descriptor)
    {
        if (descriptor >= 0)
            ::close(descriptor);
        descriptor = -1;
    }

    // The program copied to a fresh folder every user can reach, for runs as nobody
    // (the build tree may lie below a folder only root can enter). Each run has its own
    // copy: overwriting a program that another test is running fails.
    class ReachableCopy {
    public:
        explicit ReachableCopy(std::filesystem::path const& program)
        {
            // mkdtemp writes the folder's real name over the X's, so it needs a writable string.
            std::string pattern = (std::filesystem::temp_directory_path() / "suite-bin-XXXXXX").string();
            if (!::mkdtemp(pattern.data()))
                throw std::runtime_error("cannot make a folder for the program copy");
            m_folder = pattern;
            // mkdtemp gives access to the owner alone; others need read and search rights to reach
            // the copy.
            std::filesystem::permissions(m_folder, std::filesystem::perms(0755));
            m_copy = m_folder / program.filename();
            std::filesystem::copy_file(program, m_copy);
            std::filesystem::permissions(m_copy, std::filesystem::perms(0755));
        }
        ~ReachableCopy()
        {
            // With an error_code, a failed removal is dropped instead of thrown from the
            // destructor.
            std::error_code ignored;
            std::filesystem::remove_all(m_folder, ignored);
        }
        std::filesystem::path const& path() const { return m_copy; }

    private:
        std::filesystem::path m_folder;
        std::filesystem::path m_copy;
    };
}

RunResult run_merger(std::string const& tool, std::filesystem::path const& directory, std::string const& answer)
{
    RunOptions options;
    options.program = tool_path(tool);
    options.arguments = { "idx.rnd", "bbs.rnd", "out.rnd" };
    options.directory = directory;
    options.standard_input = answer;
    return run_program(options);
}

RunResult run_shell(std::filesystem::path const& directory, std::string const& line)
{
    RunOptions options;
    options.program = "/bin/sh";
    options.arguments = { "-c", line };
    options.directory = directory;
    // A shorter limit than the 120 seconds a RunOptions starts with.
    options.time_limit = std::chrono::seconds(20);
    return run_program(options);
}

std::filesystem::path tool_path(std::string const& name) { return std::filesystem::path(SUITE_BIN_DIR) / name; }

ProgramsUnderTest programs_under_test()
{
    auto variable = [](char const* name) {
        // getenv gives null for an unset variable, which a std::string must not be built from;
        // unset and empty therefore count the same.
        char const* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    ProgramsUnderTest programs { variable("SUITE_PROGRAM_DIR"), variable("SUITE_EXE_SUFFIX"),
        variable("SUITE_RUN_PREFIX"), variable("SUITE_ARGUMENT_RECORDER") };
    // Joining an empty name leaves a trailing separator, as in "x/bin/", and parent_path takes it
    // off again.
    if (programs.folder.empty())
        programs.folder = tool_path("").parent_path();
    return programs;
}

std::string ProgramsUnderTest::shell_command(std::string const& tool) const
{
    // With exec the program replaces the shell, so a signal sent to the child and the exit status
    // are the program's own.
    std::string line = "exec ";
    if (!run_prefix.empty())
        line += "'" + run_prefix + "' ";
    return line + "'" + path_of(tool).string() + "'";
}

std::vector<std::string> programs_of_list(std::string const& list)
{
    std::vector<std::string> names;
    for (std::size_t start = 0; start < list.size();) {
        // Without a further comma, find gives npos and min turns it into the end of the list.
        // "a,b" gives "a" (0 to 1) and "b" (2 to 3), then start is 4 and the loop ends. An empty
        // name between two commas is kept; a comma at the end adds none.
        std::size_t end = std::min(list.find(',', start), list.size());
        names.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

std::optional<std::filesystem::path> corpus_directory()
{
    auto corpus = std::filesystem::path(SUITE_SOURCE_DIR).parent_path() / "shared" / "corpus";
    if (std::filesystem::is_directory(corpus))
        return corpus;
    return std::nullopt;
}

RunResult run_program(RunOptions const& options)
{
    std::vector<std::string> words;
    // Declared at function level so that the copy's folder outlives the child, which is reaped
    // before this function returns.
    std::optional<ReachableCopy> copy;
    if (options.as_unprivileged_user) {
        copy.emplace(options.program);
        words = { "/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--", copy->path().string() };
    } else {
        words = { options.program.string() };
    }
    words.insert(words.end(), options.arguments.begin(), options.arguments.end());

    // O_CLOEXEC closes these descriptors in the child at execv, while the dup2 copies on 0, 1 and
    // 2 stay open. Otherwise the child would hold the write end of its own input and never see its
    // end.
    int input[2], output[2], errors[2];
    if (::pipe2(input, O_CLOEXEC) || ::pipe2(output, O_CLOEXEC) || ::pipe2(errors, O_CLOEXEC))
        throw std::runtime_error("pipe failed");

    std::size_t written = 0;
    // The input is written before the fork, when nothing reads the pipe yet, so it has to fit in
    // the pipe's buffer. O_NONBLOCK belongs to the open pipe end and not to the descriptor number,
    // so the child's descriptor 0 has it too.
    if (options.input_fails_after_it) {
        if (::write(input[1], options.standard_input.data(), options.standard_input.size())
                != static_cast<ssize_t>(options.standard_input.size())
            || ::fcntl(input[0], F_SETFL, O_NONBLOCK) != 0)
            throw std::runtime_error("cannot fill a non-blocking standard input");
        written = options.standard_input.size();
    }

    pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        ::dup2(input[0], 0);
        ::dup2(output[1], 1);
        ::dup2(errors[1], 2);
        // The child leaves through _exit, which skips the exit handlers and buffered output it
        // inherited from the parent.
        if (!options.directory.empty() && ::chdir(options.directory.c_str()) != 0)
            ::_exit(126);
        ::signal(SIGINT, SIG_DFL);
        ::signal(SIGPIPE, SIG_DFL);
        // execv wants a null-terminated array of writable strings; the pointers lead into words,
        // which must not change after this.
        std::vector<char*> argv;
        for (auto& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(input[0]);
    ::close(output[1]);
    ::close(errors[1]);
    // The parent has closed the child's ends, or its reads would never reach an end. Its own write
    // end becomes non-blocking, so a child stuck on a full output pipe cannot block the parent in
    // a write. With SIGPIPE ignored, writing to a child that has gone gives an error instead of
    // ending the tests.
    int to_child = input[1], from_output = output[0], from_errors = errors[0];
    ::fcntl(to_child, F_SETFL, O_NONBLOCK);
    ::signal(SIGPIPE, SIG_IGN);

    RunResult result;
    bool interrupted = false;
    // Empty input is never polled for below, so its end has to be signalled here.
    if (options.standard_input.empty() && !options.hold_input_open && !options.input_fails_after_it)
        close_quietly(to_child);
    auto start = std::chrono::steady_clock::now();
    while (from_output >= 0 || from_errors >= 0) {
        pollfd watched[3];
        int count = 0;
        // Watched only while bytes remain; an open pipe with nothing to send would be ready at
        // once and make the loop spin.
        if (to_child >= 0 && written < options.standard_input.size())
            watched[count++] = { to_child, POLLOUT, 0 };
        if (from_output >= 0)
            watched[count++] = { from_output, POLLIN, 0 };
        if (from_errors >= 0)
            watched[count++] = { from_errors, POLLIN, 0 };
        // The 20 ms timeout keeps the interrupt and time checks going while the child is silent.
        // After EINTR the revents are still zero, so the round handles no descriptor.
        int ready = ::poll(watched, static_cast<nfds_t>(count), 20);
        if (ready < 0 && errno != EINTR)
            break;
        for (int i = 0; i < count; ++i) {
            // A hang-up or an error also sets revents; the read or write that follows then reports
            // it.
            if (!watched[i].revents)
                continue;
            int descriptor = watched[i].fd;
            if (descriptor == to_child) {
                ssize_t put = ::write(to_child, options.standard_input.data() + written,
                    options.standard_input.size() - written);
                if (put > 0)
                    written += static_cast<std::size_t>(put);
                // EAGAIN means try again next round. Another error, such as a closed reader, gives
                // up the rest of the input.
                if (put < 0 && errno != EAGAIN)
                    close_quietly(to_child);
                else if (written == options.standard_input.size() && !options.hold_input_open
                    && !options.input_fails_after_it)
                    close_quietly(to_child);
            } else {
                char buffer[65536];
                ssize_t got = ::read(descriptor, buffer, sizeof buffer);
                std::string& into = descriptor == from_output ? result.output : result.errors;
                if (got > 0)
                    into.append(buffer, static_cast<std::size_t>(got));
                else if (descriptor == from_output)
                    close_quietly(from_output);
                else
                    close_quietly(from_errors);
            }
        }
        auto elapsed = std::chrono::steady_clock::now() - start;
        // SIGINT is sent at most once, and the text is sought in all output so far, so it may
        // arrive split over several reads.
        if (!interrupted
            && ((options.interrupt_when_output_holds
                    && result.output.find(*options.interrupt_when_output_holds) != std::string::npos)
                || (options.interrupt_after && elapsed >= *options.interrupt_after))) {
            ::kill(child, SIGINT);
            interrupted = true;
        }
        if (elapsed > options.time_limit) {
            ::kill(child, SIGKILL);
            result.timed_out = true;
            break;
        }
    }
    // Closed before the wait, so that a child still reading a held-open input meets its end and
    // can finish.
    close_quietly(to_child);
    close_quietly(from_output);
    close_quietly(from_errors);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    // A child ended by SIGINT (2) gives 130, one ended by SIGKILL (9) gives 137.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

}

// tagmerge on a terminal: a pseudo-terminal drives the dialogue as a user types it, and
// a small screen model replays what the program wrote, so that the places of the texts
// (the counter at column 1, row 6) can be checked.
#include "common/formats/records.h"
#include "tests/support/record_text.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace suite_test;

namespace {

constexpr std::string_view prompt = "Process C)ategories, D)escriptions, or B)oth ? ";

struct TerminalRun {
    std::string output; // every byte the terminal received, echo included
    int status { -1 };
};

std::vector<std::string> const file_arguments = { "idx.rnd", "bbs.rnd", "out.rnd" };

// Runs the program on a fresh pseudo-terminal as its controlling terminal and types the
// n-th answer once the n-th prompt has appeared, as a user waits for it.
TerminalRun run_on_terminal(std::string const& tool, ScratchDir const& scratch,
    std::vector<std::string> const& answers, std::vector<std::string> const& arguments = file_arguments)
{
    TerminalRun run;
    int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
        return run;
    std::string slave_name = ::ptsname(master);
    winsize size {};
    size.ws_row = 24;
    size.ws_col = 80;
    ::ioctl(master, TIOCSWINSZ, &size);

    std::string program = tool_path(tool).string();
    std::vector<char const*> argv = { program.c_str() };
    for (auto const& argument : arguments)
        argv.push_back(argument.c_str());
    argv.push_back(nullptr);
    pid_t child = ::fork();
    if (child == 0) {
        ::setsid();
        int slave = ::open(slave_name.c_str(), O_RDWR);
        if (slave < 0)
            ::_exit(126);
        ::ioctl(slave, TIOCSCTTY, 0);
        ::dup2(slave, 0);
        ::dup2(slave, 1);
        ::dup2(slave, 2);
        ::close(slave);
        ::close(master);
        if (::chdir(scratch.path().c_str()) != 0)
            ::_exit(126);
        ::signal(SIGINT, SIG_DFL);
        ::execv(argv[0], const_cast<char* const*>(argv.data()));
        ::_exit(127);
    }

    std::size_t answered = 0;
    auto start = std::chrono::steady_clock::now();
    for (;;) {
        std::size_t prompts = 0;
        for (auto at = run.output.find(prompt); at != std::string::npos; at = run.output.find(prompt, at + 1))
            ++prompts;
        if (answered < answers.size() && prompts > answered) {
            auto const& answer = answers[answered++];
            if (::write(master, answer.data(), answer.size()) < 0)
                break;
        }
        pollfd watched { master, POLLIN, 0 };
        if (::poll(&watched, 1, 100) > 0) {
            char buffer[4096];
            ssize_t got = ::read(master, buffer, sizeof buffer);
            if (got <= 0)
                break; // EIO: the program has ended and the terminal is closed
            run.output.append(buffer, static_cast<std::size_t>(got));
        }
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(30)) {
            ::kill(child, SIGKILL);
            break;
        }
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    ::close(master);
    return run;
}

// What a terminal of 24 rows and 80 columns shows after the given bytes: the control
// sequences the merger uses (clear, cursor to row and column), CR, LF and backspace.
struct Screen {
    std::vector<std::string> rows = std::vector<std::string>(24, std::string(80, ' '));
    int row { 0 };
    int column { 0 };

    void feed(std::string_view bytes)
    {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            char c = bytes[i];
            if (c == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
                std::size_t end = bytes.find_first_of("HJ", i + 2);
                ASSERT_NE(end, std::string_view::npos) << "unknown control sequence";
                std::string parameters(bytes.substr(i + 2, end - i - 2));
                if (bytes[end] == 'J') {
                    ASSERT_EQ(parameters, "2");
                    rows.assign(24, std::string(80, ' '));
                } else {
                    int to_row = 1, to_column = 1;
                    if (!parameters.empty()) {
                        ASSERT_EQ(std::sscanf(parameters.c_str(), "%d;%d", &to_row, &to_column), 2);
                    }
                    row = to_row - 1;
                    column = to_column - 1;
                }
                i = end;
            } else if (c == '\r') {
                column = 0;
            } else if (c == '\n') {
                ++row;
            } else if (c == '\b') {
                if (column > 0)
                    --column;
            } else {
                ASSERT_TRUE(row < 24 && column < 80) << "text off the screen";
                rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column++)] = c;
            }
        }
    }
    // Row n counted from 1, without trailing blanks.
    std::string text(int n) const
    {
        std::string line = rows[static_cast<std::size_t>(n - 1)];
        line.erase(line.find_last_not_of(' ') + 1);
        return line;
    }
};

std::string name_of(int number) { return "\"FILE" + std::to_string(100 + number) + " .ZIP\""; }

void write_inputs(ScratchDir const& scratch, int index_records)
{
    std::string index, list;
    common::BBSREC category;
    category.FILENAME.assign(common::category_record_name);
    category.DESC.assign("\"util\"");
    append_record(list, category);
    for (int i = 0; i < index_records; ++i) {
        common::INDXREC record;
        record.FILENAME.assign(name_of(i));
        record.CAT.assign(common::empty_quoted_field);
        record.DESC.assign(common::empty_quoted_field);
        append_record(index, record);
        common::BBSREC listed;
        listed.FILENAME.assign(name_of(i));
        listed.DESC.assign("\"listed\"");
        append_record(list, listed);
    }
    write_file(scratch / "idx.rnd", index);
    write_file(scratch / "bbs.rnd", list);
}

}

TEST(TagmergeTerminal, CounterLandsAtColumn1Row6OverTheProcessingLine)
{
    ScratchDir scratch;
    write_inputs(scratch, 12);
    // A rejected answer, then one corrected with backspace before Enter ("dz", two
    // erases, "c"): the line mode of the terminal does the editing.
    TerminalRun run = run_on_terminal("tagmerge", scratch, { "x\r", "dz\177\177c\r" });
    ASSERT_EQ(run.status, 0) << escaped(run.output);

    Screen screen;
    screen.feed(run.output);
    std::vector<std::string> expected = {
        "TAGMERGE version 1.0: description merger",
        "Process C)ategories, D)escriptions, or B)oth ?",
        "x",
        "Process C)ategories, D)escriptions, or B)oth ?",
        "c",
        "12ocessing 12 records", // the counter's last value over "Processing 12 records"
        "Current record:",
        "",
    };
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(screen.text(static_cast<int>(i) + 1), expected[i])
            << "row " << i + 1 << " of " << escaped(run.output);
    // The run ends with the cursor at the start of the row below the texts.
    EXPECT_EQ(screen.row, 7);
    EXPECT_EQ(screen.column, 0);
    EXPECT_NE(run.output.find("\x1b[6;1H1\x1b[6;1H2\x1b[6;1H3"), std::string::npos)
        << "the counter goes to row 6 for each record";

    // Mode C: the category went into every found record.
    std::string out = read_file(scratch / "out.rnd");
    ASSERT_EQ(out.size(), 12 * common::INDXREC::size);
    common::INDXREC record;
    record.decode(reinterpret_cast<unsigned char const*>(out.data() + 11 * common::INDXREC::size));
    EXPECT_EQ(record.CAT.view(), "\"util\"");
    EXPECT_EQ(record.DESC.view(), "\"\"");
}

TEST(TagmergeTerminal, EndOfInputOrCtrlCAtThePromptTouchesNoFile)
{
    struct Row {
        std::string typed;
        int status;
    };
    Row const rows[] = {
        { "\x04", 1 }, // end of input typed at the start of a line
        { "b\x03", 255 }, // a keyboard break while the answer is being typed
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(escaped(row.typed));
        ScratchDir scratch;
        write_inputs(scratch, 2);
        TerminalRun run = run_on_terminal("tagmerg8", scratch, { row.typed });
        EXPECT_EQ(run.status, row.status) << escaped(run.output);
        EXPECT_FALSE(fs::exists(scratch / "out.rnd"));
        EXPECT_EQ(run.output.find("Processing"), std::string::npos);
    }
}

// The texts themselves are checked in help_test.cpp; here, that a terminal receives the
// same bytes as a pipe (its output line ends made CR CR LF), with no screen control.
TEST(TagmergeTerminal, HelpAndVersionOnATerminalLeaveTheScreenAlone)
{
    for (std::string tool : { "tagmerge", "tagmerg8" }) {
        for (std::string argument : { "--help", "--version" }) {
            SCOPED_TRACE(tool + " " + argument);
            ScratchDir scratch;
            write_inputs(scratch, 2);
            RunOptions options;
            options.program = tool_path(tool);
            options.arguments = { argument };
            options.directory = scratch.path();
            RunResult piped = run_program(options);
            ASSERT_EQ(piped.status, 0);
            std::string shown;
            for (char c : piped.output)
                shown += c == '\n' ? std::string("\r\n") : std::string(1, c);

            TerminalRun run = run_on_terminal(tool, scratch, {}, { argument });
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(escaped(run.output), escaped(shown));
            EXPECT_FALSE(fs::exists(scratch / "out.rnd"));
        }
    }
}

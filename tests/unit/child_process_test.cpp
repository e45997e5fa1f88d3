// The shell child process: which first word is taken from the current folder, and how
// the keyboard break, the environment and the wait behave around a command.
#include "platform/child_process.h"
#include "platform/scratch_folder.h"

#include "tests/support/scratch.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;
using suite_test::ScratchDir;

namespace {

// Set by the handler below; a signal handler has nowhere else to leave a mark.
volatile std::sig_atomic_t breaks_seen = 0;
extern "C" void break_noted(int) { breaks_seen = breaks_seen + 1; }

// Runs each test in a scratch folder of its own, then goes back.
class ChildProcessInFolder : public testing::Test {
protected:
    // The current folder belongs to the whole process, and the code under test looks there for
    // relative names, so it is switched for the test and the old one kept to go back to.
    void SetUp() override
    {
        m_previous = fs::current_path();
        fs::current_path(m_scratch.path());
    }
    // Runs before the members are destroyed, so the scratch folder is no longer the current one
    // when its own destructor comes.
    void TearDown() override { fs::current_path(m_previous); }

    void make_file(std::string const& name, fs::perms mode)
    {
        suite_test::write_file(m_scratch / name, "#!/bin/sh\n");
        fs::permissions(m_scratch / name, mode);
    }

    ScratchDir m_scratch;
    fs::path m_previous;
};

}

TEST_F(ChildProcessInFolder, AnExecutableFileHereIsTakenBeforeThePath)
{
    make_file("a", fs::perms(0755));
    make_file("x.sh", fs::perms(0700));
    make_file("plain", fs::perms(0644));
    // The files named if and 2 are there and executable, so their rows below stay unchanged
    // because of the shell's syntax, not for want of a file.
    make_file("if", fs::perms(0755));
    make_file("2", fs::perms(0755));
    fs::create_directory(m_scratch / "dir");
    struct Row {
        std::string_view command;
        std::string_view shell_text;
    };
    // An added ./ goes right before the first word, after leading blanks; a blank, a tab or a
    // semicolon ends that word.
    constexpr Row rows[] = {
        { "a SW7", "./a SW7" },
        { "a", "./a" },
        { "  a SW7", "  ./a SW7" },
        { "a\tSW7", "./a\tSW7" },
        { "a;echo", "./a;echo" },
        { "x.sh", "./x.sh" },
        { "plain x", "plain x" }, // not executable
        { "dir x", "dir x" }, // a folder
        { "missing x", "missing x" }, // not here
        { "./a x", "./a x" }, // has a path already
        { "if true; then a; fi", "if true; then a; fi" }, // a reserved word
        { "2>err a", "2>err a" }, // a redirection
        { "'a' x", "'a' x" }, // quoting
        { "a=1 b", "a=1 b" }, // an assignment
        { "a$x", "a$x" }, // an expansion joins the word
        { "", "" },
        { "   ", "   " },
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(suite_test::escaped(row.command));
        EXPECT_EQ(platform::shell_command_text(row.command), row.shell_text);
    }
}

TEST_F(ChildProcessInFolder, TheCallerWaitsForTheCommandAndNeverSeesItsStatus)
{
    // The command sleeps before it writes, so the file is there to read only if the call waited.
    // Its exit status 3 is not passed on: 0 says that the command was run.
    EXPECT_EQ(platform::run_command_interpreter("/C sleep 0.2; echo done > finished; exit 3"), 0);
    EXPECT_EQ(suite_test::read_file(m_scratch / "finished"), "done\n");
    EXPECT_EQ(platform::run_command_interpreter("/c echo lower > case"), 0);
    EXPECT_TRUE(fs::exists(m_scratch / "case"));
    // Without "/C " the old interpreter would have waited for commands of its own.
    EXPECT_EQ(platform::run_command_interpreter("echo no > switch"), EINVAL);
    EXPECT_FALSE(fs::exists(m_scratch / "switch"));
}

TEST_F(ChildProcessInFolder, TheCommandGetsTheCallersEnvironment)
{
    ::setenv("CHILD_PROCESS_PROBE", "value with blanks", 1);
    // The double quotes are part of the check: without them the shell would split the value at its
    // blanks and printf would write valuewithblanks.
    EXPECT_EQ(platform::run_command_interpreter("/C printf '%s' \"$CHILD_PROCESS_PROBE\" > probe"), 0);
    ::unsetenv("CHILD_PROCESS_PROBE");
    EXPECT_EQ(suite_test::read_file(m_scratch / "probe"), "value with blanks");
}

TEST_F(ChildProcessInFolder, TheBreakGoesToTheCommandAloneAndTheCallersHandlingComesBack)
{
    struct sigaction noting { };
    noting.sa_handler = break_noted;
    sigemptyset(&noting.sa_mask);
    struct sigaction before { };
    ASSERT_EQ(sigaction(SIGINT, &noting, &before), 0);

    // The command breaks its caller, then itself: the caller goes on, the command ends.
    std::string tail = "/C kill -INT " + std::to_string(::getpid()) + "; kill -INT $$; echo survived > after";
    breaks_seen = 0;
    EXPECT_EQ(platform::run_command_interpreter(tail), 0);
    // The second kill is aimed at the shell itself and must end it before the echo. That needs
    // SIGINT at its default there, since a signal ignored at exec stays ignored in the new
    // program.
    EXPECT_FALSE(fs::exists(m_scratch / "after"));
    // The break sent to the caller was dropped, not held back: a pending one would have reached
    // break_noted once the handling was restored.
    EXPECT_EQ(breaks_seen, 0);

    struct sigaction now { };
    // One call puts the test's earlier handling back and hands over what the run left in place, to
    // be compared next.
    ASSERT_EQ(sigaction(SIGINT, &before, &now), 0);
    EXPECT_EQ(now.sa_handler, break_noted);
}

TEST(ChildProcess, TheDestructorWaitsForARunningChild)
{
    ScratchDir scratch;
    fs::path marker = scratch / "marker";
    {
        // The block's end is what is tested: the child still sleeps when it comes, so the marker
        // is there afterwards only if the destructor waited.
        platform::ChildProcess child;
        ASSERT_EQ(child.start_shell("sleep 0.2; echo ended > '" + marker.string() + "'"), 0);
        EXPECT_TRUE(child.is_running());
    }
    EXPECT_EQ(suite_test::read_file(marker), "ended\n");
}

// A program run with its output captured, under a time limit and an output limit.
TEST(CapturedRun, TakesOutputAndStatusInTheGivenFolder)
{
    ScratchDir scratch;
    platform::CapturedRun run;
    run.arguments = { "sh", "-c", "pwd; echo to-stderr >&2; exit 3" };
    run.working_directory = scratch.path().string();
    run.time_limit = std::chrono::seconds(30);
    platform::CapturedResult result;
    ASSERT_EQ(platform::run_captured(run, result), 0);
    // Standard error is not in the output. The path is made canonical because the temporary folder
    // may lie behind a symbolic link, which pwd resolves here.
    EXPECT_EQ(result.output, fs::canonical(scratch.path()).string() + "\n");
    EXPECT_EQ(result.exit_status, 3);
    EXPECT_FALSE(result.ended_by_time_limit);
    EXPECT_FALSE(result.ended_by_output_limit);
}

TEST(CapturedRun, AChildPastItsLimitsIsKilled)
{
    struct Row {
        std::vector<std::string> arguments;
        std::size_t output_limit;
        bool by_time;
        bool by_output;
        std::size_t output_size;
    };
    // The sizes are exact: "partial" with its line feed is 8 bytes, and the endless output of yes
    // is cut at 100000.
    Row const rows[] = {
        { { "sh", "-c", "echo partial; sleep 60" }, 1000, true, false, 8 },
        // Its output closed, the child still counts against the time limit.
        { { "sh", "-c", "exec >&-; sleep 60" }, 1000, true, false, 0 },
        // A grandchild goes with the child.
        { { "sh", "-c", "sleep 60 & wait" }, 1000, true, false, 0 },
        { { "yes" }, 100000, false, true, 100000 },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.arguments.back());
        platform::CapturedRun run;
        run.arguments = row.arguments;
        run.time_limit = std::chrono::milliseconds(300);
        run.output_limit = row.output_limit;
        platform::CapturedResult result;
        // Being stopped at a limit is no failure to run: the call still returns 0, and the result
        // tells which limit it was.
        ASSERT_EQ(platform::run_captured(run, result), 0);
        EXPECT_EQ(result.ended_by_time_limit, row.by_time);
        EXPECT_EQ(result.ended_by_output_limit, row.by_output);
        EXPECT_EQ(result.output.size(), row.output_size);
        // A killed child has no exit status of its own, so -1 stands for it.
        EXPECT_EQ(result.exit_status, -1);
    }
}

TEST(CapturedRun, ASinkTakesTheOutputPieceByPiece)
{
    platform::CapturedRun run;
    run.arguments = { "sh", "-c", "head -c 300000 /dev/zero" };
    run.output_limit = 200000;
    std::size_t taken = 0;
    run.output_sink = [&](std::string_view piece) { taken += piece.size(); };
    platform::CapturedResult result;
    ASSERT_EQ(platform::run_captured(run, result), 0);
    // The child offers 300000 bytes and the sink gets exactly the 200000 up to the limit.
    // output_size counts them though output itself stays empty.
    EXPECT_EQ(taken, 200000u);
    EXPECT_EQ(result.output_size, 200000u);
    EXPECT_TRUE(result.output.empty());
    EXPECT_TRUE(result.ended_by_output_limit);
}

TEST(CapturedRun, AMissingProgramIsAnError)
{
    platform::CapturedRun run;
    run.arguments = { "no-such-program-anywhere" };
    platform::CapturedResult result;
    // A program that cannot be started gives its errno as the return value, not as an exit status
    // in the result.
    EXPECT_EQ(platform::run_captured(run, result), ENOENT);
}

TEST(ScratchFolder, GoesWithAllItHoldsAndNothingItLinksTo)
{
    ScratchDir outside;
    suite_test::write_file(outside / "kept", "kept");
    std::string path;
    {
        platform::ScratchFolder folder;
        ASSERT_EQ(folder.create("child-test-"), 0);
        path = folder.path();
        EXPECT_TRUE(fs::is_directory(path));
        fs::create_directories(fs::path(path) / "a" / "b");
        suite_test::write_file(fs::path(path) / "a" / "b" / "file", "x");
        // The link leads to a folder outside. A removal that followed it would take the file
        // "kept" as well.
        fs::create_directory_symlink(outside.path(), fs::path(path) / "link");
    }
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(suite_test::read_file(outside / "kept"), "kept");
}

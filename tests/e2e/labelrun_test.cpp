// labelrun: the command's environment and lookup, and the keyboard break at a prompt and
// during a command. How the typed starting number and prefix become the volume names is
// shown by the fixture folders of tests/e2e/labelrun/.
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace fs = std::filesystem;
using namespace suite_test;

namespace {

// The user's command a: records its arguments, each in brackets, one line a run.
constexpr std::string_view recording_command
    = "#!/bin/sh\nfor word in \"$@\"; do printf '[%s]' \"$word\"; done >> log\necho >> log\n";

constexpr std::string_view prompts = "enter volume label prefix: enter starting volume number: ";
constexpr std::string_view continue_lines = "hit ENTER to continue; enter Ctrl-C to quit\r\n\r\n";

std::string diskette_prompt(int number)
{
    return "Insert diskette # " + std::to_string(number) + " and hit enter";
}

void put_command(fs::path const& folder, std::string_view script)
{
    write_file(folder / "a", script);
    fs::permissions(folder / "a", fs::perms(0755));
}

RunOptions labelrun_options(ScratchDir const& scratch, std::string input)
{
    RunOptions options;
    options.program = tool_path("labelrun");
    options.directory = scratch.path();
    options.standard_input = std::move(input);
    return options;
}

std::string log_of(ScratchDir const& scratch)
{
    return fs::exists(scratch / "log") ? read_file(scratch / "log") : std::string("(no log)");
}

// Sets an environment variable for one test and puts the old value back.
class ScopedVariable {
public:
    ScopedVariable(char const* name, std::string const& value)
        : m_name(name)
    {
        if (char const* old = std::getenv(name))
            m_old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable()
    {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    char const* m_name;
    std::optional<std::string> m_old;
};

}

TEST(LabelrunCommand, TheCommandInTheCurrentFolderComesBeforeOneOnThePath)
{
    ScratchDir scratch;
    put_command(scratch.path(), recording_command);
    ScratchDir elsewhere;
    put_command(elsewhere.path(), "#!/bin/sh\necho 'from the path' >> log\n");
    char const* path = std::getenv("PATH");
    ScopedVariable search_path("PATH", elsewhere.path().string() + ":" + (path ? path : "/usr/bin:/bin"));
    RunResult result = run_program(labelrun_options(scratch, "SW\r\n7\r\n\r\n"));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(log_of(scratch), "[SW7]\n");
}

// A ./a that cannot be run is passed over by the shell for the search path: said once,
// before the first command, so the user knows which a ran.
TEST(LabelrunCommand, ACommandHereThatIsNotExecutableIsToldOnceAndThePathOneRuns)
{
    ScratchDir scratch;
    write_file(scratch / "a", recording_command);
    fs::permissions(scratch / "a", fs::perms(0644));
    ScratchDir elsewhere;
    put_command(elsewhere.path(), "#!/bin/sh\necho \"from the path: $1\" >> log\n");
    char const* path = std::getenv("PATH");
    ScopedVariable search_path("PATH", elsewhere.path().string() + ":" + (path ? path : "/usr/bin:/bin"));
    std::string const warning = "labelrun: warning: ./a is not executable; the command is looked up in PATH\n";

    RunResult result = run_program(labelrun_options(scratch, "SW\r\n7\r\n\r\n\r\n"));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.errors, warning);
    EXPECT_EQ(log_of(scratch), "from the path: SW7\nfrom the path: SW8\n");

    // No command run, no warning; an executable ./a, no warning.
    result = run_program(labelrun_options(scratch, "SW\r\n7\r\n"));
    EXPECT_EQ(result.errors, "");
    put_command(scratch.path(), recording_command);
    result = run_program(labelrun_options(scratch, "SW\r\n7\r\n\r\n"));
    EXPECT_EQ(result.errors, "");
}

TEST(LabelrunCommand, TheCommandGetsTheProgramsEnvironmentAndStreams)
{
    ScratchDir scratch;
    put_command(
        scratch.path(), "#!/bin/sh\nprintf '%s\\n' \"$LABELRUN_PROBE\" >> log\necho \"output of $1\"\n");
    ScopedVariable probe("LABELRUN_PROBE", "probe value");
    RunResult result = run_program(labelrun_options(scratch, "SW\r\n7\r\n\r\n"));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(log_of(scratch), "probe value\n");
    // Each prompt is out before the command writes: the two keep their order.
    EXPECT_EQ(result.output,
        std::string(prompts) + std::string(continue_lines) + diskette_prompt(7) + "output of SW7\n"
            + diskette_prompt(8));
}

// A command that reads the rest of a standard input file gets it from where the answers
// end, also after an answer ended by a CR alone, whose next byte was read to look for an
// LF. (From a pipe that byte cannot be given back: labelrun(1) says so.)
TEST(LabelrunCommand, TheCommandReadsAStandardInputFileFromTheEndOfTheAnswers)
{
    for (std::string line_end : { "\r", "\r\n", "\n" }) {
        SCOPED_TRACE(line_end == "\r" ? "CR" : line_end == "\n" ? "LF" : "CR LF");
        ScratchDir scratch;
        put_command(scratch.path(), "#!/bin/sh\ncat > \"$1.got\"\n");
        write_file(scratch / "answers", "SW" + line_end + "7" + line_end + line_end + "for the command\r\n");
        RunResult result = run_shell(scratch.path(), "exec '" + tool_path("labelrun").string() + "' < answers");
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.errors, "");
        EXPECT_EQ(read_file(scratch / "SW7.got"), "for the command\r\n");
    }
}

TEST(LabelrunBreak, CtrlCAtAPromptEndsTheRunWith255AndNothingPrinted)
{
    struct Row {
        std::string input;
        std::string prompt;
        std::string log;
    };
    Row const rows[] = {
        { "", "enter volume label prefix: ", "(no log)" },
        { "SW\r\n", "enter starting volume number: ", "(no log)" },
        { "SW\r\n7\r\n", diskette_prompt(7), "(no log)" },
        // After a command has run, the break at the prompt ends the run again.
        { "SW\r\n7\r\n\r\n", diskette_prompt(8), "[SW7]\n" },
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.prompt);
        ScratchDir scratch;
        put_command(scratch.path(), recording_command);
        RunOptions options = labelrun_options(scratch, row.input);
        options.hold_input_open = true;
        options.interrupt_when_output_holds = row.prompt;
        options.time_limit = std::chrono::seconds(20);
        RunResult result = run_program(options);
        EXPECT_FALSE(result.timed_out);
        EXPECT_EQ(result.status, 255);
        EXPECT_EQ(result.errors, "");
        EXPECT_TRUE(result.output.ends_with(row.prompt)) << escaped(result.output);
        EXPECT_EQ(log_of(scratch), row.log);
    }
}

TEST(LabelrunBreak, ABreakWhileTheCommandRunsLeavesTheRunGoingOn)
{
    ScratchDir scratch;
    put_command(scratch.path(), "#!/bin/sh\necho 'a is running'\nsleep 1\necho \"[$1]\" >> log\n");
    RunOptions options = labelrun_options(scratch, "SW\r\n7\r\n\r\n");
    options.interrupt_when_output_holds = "a is running\n";
    RunResult result = run_program(options);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(log_of(scratch), "[SW7]\n");
    EXPECT_TRUE(result.output.ends_with("a is running\n" + diskette_prompt(8))) << escaped(result.output);
}

TEST(LabelrunBreak, TheCommandTakesTheBreakAsAnyCommandDoes)
{
    // A command that breaks itself ends there; the run goes on with the next diskette.
    ScratchDir scratch;
    put_command(scratch.path(), "#!/bin/sh\necho \"[$1]\" >> log\nkill -INT $$\necho survived >> log\n");
    RunResult result = run_program(labelrun_options(scratch, "SW\r\n7\r\n\r\n\r\n"));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(log_of(scratch), "[SW7]\n[SW8]\n");
    EXPECT_TRUE(result.output.ends_with(diskette_prompt(9))) << escaped(result.output);
}

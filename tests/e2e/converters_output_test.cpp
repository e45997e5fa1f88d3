// The file-list converters with their list text on standard output (an empty output
// name): appending to the input itself is refused before the banner, since the run would
// read back its own output without end; another file gets the banner and the list text.
// An output naming the file on standard input is refused too. And a keyboard break while
// the list is read.
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>
#include <string>

using namespace suite_test;

namespace {

std::string const list = "ABC.ZIP                          Sample archive\r\n";

}

TEST(ConverterStandardOutput, AppendingToTheInputIsRefused)
{
    struct Row {
        std::string tool;
        std::string line;
        std::string error;
    };
    Row const rows[] = {
        { "lstconv", " in.txt '' >> in.txt",
            "lstconv: cannot write standard output: it is the input file in.txt\n" },
        { "netconv", " in.txt '' >> in.txt",
            "netconv: cannot write standard output: it is the input file in.txt\n" },
        { "brentcnv", " '' '' < in.txt >> in.txt",
            "brentcnv: cannot write standard output: it is the file of standard input\n" },
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.tool + row.line);
        ScratchDir scratch;
        write_file(scratch / "in.txt", list);
        RunResult result = run_shell(scratch.path(), "exec '" + tool_path(row.tool).string() + "'" + row.line);
        EXPECT_FALSE(result.timed_out);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.errors, row.error);
        EXPECT_EQ(read_file(scratch / "in.txt"), list);
    }
}

TEST(ConverterStandardInput, AnOutputNamingItsFileIsRefused)
{
    ScratchDir scratch;
    write_file(scratch / "in.txt", list);
    RunResult result = run_shell(scratch.path(), "exec '" + tool_path("netconv").string() + "' '' in.txt < in.txt");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors, "netconv: cannot create in.txt: it is the file of standard input\n");
    EXPECT_EQ(read_file(scratch / "in.txt"), list);
}

TEST(ConverterStandardOutput, AnotherFileGetsTheBannerAndTheList)
{
    ScratchDir scratch;
    write_file(scratch / "in.txt", list);
    write_file(scratch / "out.txt", "kept\r\n");
    RunResult result = run_shell(scratch.path(), "exec '" + tool_path("lstconv").string() + "' in.txt '' >> out.txt");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(read_file(scratch / "out.txt"),
        "kept\r\nLSTCONV version 1.0, 1990: PCBoard file list converter\r\n"
        "converts PCBFILES.LST format to delimited ASCII (BBS.TXT)\r\n\"ABC     .ZIP\",\"Sample archive\"");
}

TEST(ConverterKeyboardBreak, EndsTheRunWithStatus255AndNoMessage)
{
    for (std::string tool : { "lstconv", "netconv", "brentcnv" }) {
        SCOPED_TRACE(tool);
        ScratchDir scratch;
        RunOptions options;
        options.program = tool_path(tool);
        options.directory = scratch.path();
        // The list comes from a console that never ends; the break comes while it is read.
        options.arguments = { "", "out.txt" };
        options.hold_input_open = true;
        options.interrupt_when_output_holds = "1990";
        options.time_limit = std::chrono::seconds(20);
        RunResult result = run_program(options);
        EXPECT_FALSE(result.timed_out);
        EXPECT_EQ(result.status, 255);
        EXPECT_EQ(result.errors, "");
    }
}

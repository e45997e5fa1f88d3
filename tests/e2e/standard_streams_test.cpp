// The filters and the file-list converters with a standard stream for a file: an output
// that is the input (standard output appending to it, or a created file that standard
// input reads) is refused, since the run would read back its own output without end or
// empty its input; another file gets the output. And a converter's keyboard break while
// the list is read.
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

using namespace suite_test;

namespace {

std::string const list = "ABC.ZIP                          Sample archive\r\n";

}

TEST(StandardStreams, AnOutputThatIsTheInputIsRefused)
{
    struct Row {
        std::string tool;
        std::string line;
        std::string error;
    };
    Row const rows[] = {
        { "sealline", " in.txt >> in.txt",
            "sealline: cannot write standard output: it is the input file in.txt\n" },
        { "padcols", " in.txt >> in.txt",
            "padcols: cannot write standard output: it is the input file in.txt\n" },
        { "padcols", " '' < in.txt >> in.txt",
            "padcols: cannot write standard output: it is the file of standard input\n" },
        // Reading standard input while creating the file it reads would empty it.
        { "sealline", " '' in.txt < in.txt",
            "sealline: cannot create in.txt: it is the file of standard input\n" },
        { "netconv", " '' in.txt < in.txt", "netconv: cannot create in.txt: it is the file of standard input\n" },
        // The converters refuse before their banner, which would land in the input too.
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
        // Kept small: without the refusal an input past one read buffer would run until
        // the disk is full.
        write_file(scratch / "in.txt", list);
        RunResult result = run_shell(scratch.path(), "exec '" + tool_path(row.tool).string() + "'" + row.line);
        EXPECT_FALSE(result.timed_out);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.errors, row.error);
        EXPECT_EQ(read_file(scratch / "in.txt"), list);
    }
}

TEST(StandardStreams, AFilterWritesStandardOutputOnAnotherFile)
{
    ScratchDir scratch;
    write_file(scratch / "in.txt", "a\r\n");
    write_file(scratch / "out.txt", "kept\r\n");
    RunResult result = run_shell(scratch.path(), "exec '" + tool_path("sealline").string() + "' in.txt >> out.txt");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(read_file(scratch / "out.txt"), "kept\r\na\"\r\n");
}

TEST(StandardStreams, AConverterWritesItsBannerAndListOnAnotherFile)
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

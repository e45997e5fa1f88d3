// sealline and padcols with standard output on a file: appending to the input itself is
// refused, since the filter would read back its own lines until the disk is full.
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

using namespace suite_test;

TEST(LineFilterOutput, StandardOutputAppendingToTheInputIsRefused)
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
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.tool + row.line);
        ScratchDir scratch;
        // Kept small: without the refusal an input past one read buffer would run until
        // the disk is full.
        std::string input = "first\r\nsecond\r\n";
        write_file(scratch / "in.txt", input);
        RunResult result = run_shell(scratch.path(), "exec '" + tool_path(row.tool).string() + "'" + row.line);
        EXPECT_FALSE(result.timed_out);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.errors, row.error);
        EXPECT_EQ(read_file(scratch / "in.txt"), input);
    }
}

TEST(LineFilterOutput, StandardOutputOnAnotherFileIsWritten)
{
    ScratchDir scratch;
    write_file(scratch / "in.txt", "a\r\n");
    write_file(scratch / "out.txt", "kept\r\n");
    RunResult result = run_shell(scratch.path(), "exec '" + tool_path("sealline").string() + "' in.txt >> out.txt");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(read_file(scratch / "out.txt"), "kept\r\na\"\r\n");
}

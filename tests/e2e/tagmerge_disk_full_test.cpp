// tagmerge and tagmerg8 when the disk fills after some records: the run stops at the
// first index record that does not fit, shows its number, and keeps the bytes that did.
// The file-size limit of the shell (ulimit -f, with SIGXFSZ ignored) stands for a disk
// with room for 1024 bytes.
#include "common/formats/records.h"
#include "tests/support/record_text.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace suite_test;

namespace {

std::string index_file(int records)
{
    std::string file;
    for (int i = 0; i < records; ++i) {
        common::INDXREC record;
        record.FILENAME.assign("\"F" + std::to_string(i) + "\"");
        record.DESC.assign("\"kept\"");
        append_record(file, record);
    }
    return file;
}

// A list whose one record names the index's second file.
std::string list_of_one_name()
{
    common::BBSREC entry;
    entry.FILENAME.assign("\"F1\"");
    std::string list;
    append_record(list, entry);
    return list;
}

}

TEST(TagmergeDiskFull, StopsAtTheFirstRecordThatDoesNotFit)
{
    for (std::string tool : { "tagmerge", "tagmerg8" }) {
        SCOPED_TRACE(tool);
        ScratchDir scratch;
        std::string index = index_file(10);
        write_file(scratch / "idx.rnd", index);
        write_file(scratch / "bbs.rnd", list_of_one_name());
        RunOptions options;
        options.program = "/bin/sh";
        options.arguments = { "-c", "trap '' XFSZ; ulimit -f 2; exec \"$0\" idx.rnd bbs.rnd out.rnd",
            tool_path(tool).string() };
        options.directory = scratch.path();
        options.standard_input = "d\r\n";
        RunResult result = run_program(options);
        EXPECT_EQ(result.status, 101);
        // Three records of 315 bytes fit in 1024; the fourth is the one that fails.
        EXPECT_TRUE(result.output.ends_with("Current record:\r\n4\r\nRuntime error 101 at 0003:0006.\r\n"))
            << escaped(result.output);
        EXPECT_EQ(read_file(scratch / "out.rnd"), index.substr(0, 1024));
    }
}

// The records go to the output in blocks; a run that fails in reading before a block is
// written reports what a run writing each record by itself meets first: the failed write.
TEST(TagmergeDiskFull, AFullDeviceIsReportedBeforeAFragmentLaterInTheIndex)
{
    for (std::string tool : { "tagmerge", "tagmerg8" }) {
        SCOPED_TRACE(tool);
        ScratchDir scratch;
        write_file(scratch / "idx.rnd", index_file(27) + "\x05\"F27");
        write_file(scratch / "bbs.rnd", list_of_one_name());
        RunOptions options;
        options.program = tool_path(tool);
        options.arguments = { "idx.rnd", "bbs.rnd", "/dev/full" };
        options.directory = scratch.path();
        options.standard_input = "d\r\n";
        RunResult result = run_program(options);
        EXPECT_EQ(result.status, 101);
        EXPECT_TRUE(result.output.ends_with("Current record:\r\n1\r\nRuntime error 101 at 0003:0006.\r\n"))
            << escaped(result.output);
    }
}

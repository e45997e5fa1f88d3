// The warnings a run gives about what it lost of its input never change its outputs or
// its exit status: not when standard error is a full device, and not when it is closed,
// where a file the run opens could otherwise take its place and receive the warnings.
#include "common/formats/records.h"
#include "tests/support/record_text.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace suite_test;

namespace {

struct LossyRun {
    std::string tool;
    std::string arguments; // shell words after the program, console input included
    std::vector<File> inputs; // of which the run loses something
    std::vector<std::string> outputs;
};

struct Outcome {
    int status;
    std::string errors;
    std::map<std::string, std::string> outputs;
};

Outcome run_with(LossyRun const& run, std::string const& redirections)
{
    ScratchDir scratch;
    for (auto const& input : run.inputs)
        write_file(scratch / input.name, input.bytes);
    RunResult result = run_shell(
        scratch.path(), "exec '" + tool_path(run.tool).string() + "' " + redirections + " " + run.arguments);
    Outcome outcome { result.status, result.errors, {} };
    for (auto const& output : run.outputs)
        outcome.outputs[output] = fs::exists(scratch / output) ? read_file(scratch / output) : "(none)";
    return outcome;
}

std::string const unnamed_pcboard_line = "FINANCE         <DIR>            notes\r\n";
std::string const long_line = std::string(300, 'x') + "\r\n";

// Two list records, the second out of name order.
std::string unordered_list()
{
    std::string list;
    for (std::string_view name : { "\"B       .ZIP\"", "\"A       .ZIP\"" }) {
        common::BBSREC record;
        record.FILENAME.assign(name);
        record.DESC.assign("\"about\"");
        append_record(list, record);
    }
    return list;
}

}

TEST(LossWarnings, AWarningThatCannotBeWrittenChangesNothing)
{
    LossyRun const runs[] = {
        { "lstconv", "in.txt out.txt", { { "in.txt", unnamed_pcboard_line } }, { "out.txt" } },
        { "fbbsconv", "in.txt out.txt", { { "in.txt", " TOOL.EXE  an entry-like heading\r\nGAME.ZIP  A game\r\n" } }, { "out.txt" } },
        { "sealline", "in.txt out.txt", { { "in.txt", long_line } }, { "out.txt" } },
        { "padcols", "in.txt out.txt", { { "in.txt", long_line } }, { "out.txt" } },
        { "recflip", "<<END\n3\nEND", { { "out.rnd", std::string(10, 'r') } }, { "out.txt" } },
        { "vollist", "DISK01", { { "afil", "COMMAND  COM        54,645 05-31-94   6:22a\r\n" } },
            { "DISK01.txt" } },
        { "slashfix", "<<END\nsrc.txt\nout.txt\nEND", { { "src.txt", std::string(300, 'n') + ",1,3/17/87\r\n" } },
            { "out.txt" } },
        { "tagmerge", "idx.rnd bbs.rnd out.rnd <<END\nB\nEND",
            { { "idx.rnd", "" }, { "bbs.rnd", unordered_list() } }, { "out.rnd" } },
    };
    for (auto const& run : runs) {
        SCOPED_TRACE(run.tool);
        Outcome told = run_with(run, "");
        ASSERT_EQ(told.status, 0);
        ASSERT_NE(told.errors, "") << "the input loses nothing";
        // With standard input closed as well, the first file opened takes descriptor 0
        // and the next one descriptor 2.
        for (std::string redirections : { "2> /dev/full", "2>&-", "<&- 2>&-" }) {
            SCOPED_TRACE(redirections);
            Outcome untold = run_with(run, redirections);
            EXPECT_EQ(untold.status, told.status);
            EXPECT_EQ(untold.outputs, told.outputs);
        }
    }
}

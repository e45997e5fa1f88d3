// Every program with a standard stream for a file. Standard output that is one of the
// program's inputs or its named outputs (written over with >, appended to, or opened for
// reading and writing with 1<>) is refused before anything is written, since the first
// console text would land in that file; a created file that standard input reads (the
// file a filter reads, or the answers) is refused before it is emptied, and so is any
// output while standard input cannot be read at all. A console text that cannot be
// written ends the run with a report. Another file gets the output. And a converter's
// keyboard break while the list is read.
//
// The tables that cover every program check that each program of the build has its
// rows; they run against the Windows programs under Wine too (scripts/test-windows.sh).
#include "tests/support/diskette_images.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <utility>
#include <string>
#include <vector>

using namespace suite_test;
namespace fs = std::filesystem;

namespace {

std::string const list = "ABC.ZIP                          Sample archive\r\n";

std::map<std::string, std::string> files_of(fs::path const& folder)
{
    std::map<std::string, std::string> files;
    for (auto const& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = read_file(entry.path());
    return files;
}

std::string command(std::string const& tool, std::string const& rest)
{
    return programs_under_test().shell_command(tool) + rest;
}

// A table of rows for every program: each program the build makes has a row, or is
// named with the reason it needs none.
template<typename Row>
void expect_a_row_for_every_program(std::vector<Row> const& rows, std::map<std::string, std::string> const& without)
{
    std::set<std::string> tools;
    for (auto const& row : rows)
        tools.insert(row.tool);
    for (auto const& program : programs_of_list(SUITE_PROGRAMS))
        EXPECT_TRUE(tools.contains(program) || without.contains(program)) << program << " has no row in this table";
}

// Every file a row may name, each holding the list, so that none is empty by chance;
// for boxindex also the catalogue box.db of the image SW7.img.
void write_run_files(ScratchDir const& scratch, std::string const& tool)
{
    for (std::string name : { "in.txt", "afil", "bbs.seq", "idx.seq", "out.rnd", "bbsout.rnd", "idx.rnd", "bbs.rnd" })
        write_file(scratch / name, list);
    if (tool != "boxindex")
        return;
    make_fat_image(scratch.path(), "SW7.img", "", "-v SW7");
    RunResult added = run_shell(scratch.path(), command("boxindex", " add --quiet box.db SW7.img > /dev/null"));
    ASSERT_EQ(added.status, 0) << added.errors;
}

// boxindex has no Windows build: its rows run where it is.
bool runs_here(std::string const& tool) { return std::filesystem::exists(programs_under_test().path_of(tool)); }

}

TEST(StandardStreams, StandardOutputOntoAnInputIsRefusedBeforeAnythingIsWritten)
{
    struct Row {
        std::string tool;
        std::string words; // the command line and console input; "R" is the redirection
        std::string error;
        int status { 1 };
    };
    std::string const refused = ": cannot write standard output: it is ";
    std::vector<Row> const rows = {
        { "lstconv", " in.txt out.txt R in.txt", "lstconv" + refused + "the input file in.txt\n" },
        { "lstconv", " in.txt '' R in.txt", "lstconv" + refused + "the input file in.txt\n" },
        { "netconv", " in.txt out.txt R in.txt", "netconv" + refused + "the input file in.txt\n" },
        { "brentcnv", " '' out.txt < in.txt R in.txt", "brentcnv" + refused + "the file of standard input\n" },
        { "fbbsconv", " in.txt out.txt R in.txt", "fbbsconv" + refused + "the input file in.txt\n" },
        { "listconv", " --layout pcboard in.txt out.txt R in.txt", "listconv" + refused + "the input file in.txt\n" },
        { "listconv", " --detect afil in.txt R in.txt", "listconv" + refused + "the input file in.txt\n" },
        { "sealline", " in.txt R in.txt", "sealline" + refused + "the input file in.txt\n" },
        { "padcols", " '' < in.txt R in.txt", "padcols" + refused + "the file of standard input\n" },
        // Nothing would go to standard output here; the rule is the same for every run.
        { "padcols", " in.txt out.txt R in.txt", "padcols" + refused + "the input file in.txt\n" },
        // The menu comes before the answer: all four inputs are looked at.
        { "recflip", " < answer R bbs.seq", "recflip" + refused + "the input file bbs.seq\n" },
        { "recflip", " < answer R idx.seq", "recflip" + refused + "the input file idx.seq\n" },
        { "recflip", " < answer R out.rnd", "recflip" + refused + "the input file out.rnd\n" },
        { "recflip", " < answer R bbsout.rnd", "recflip" + refused + "the input file bbsout.rnd\n" },
        { "recflip", " < answer R answer", "recflip" + refused + "the file of standard input\n" },
        { "vollist", " DISK01 R afil", "vollist" + refused + "the listing file afil\n" },
        { "vollist", " < answer R answer", "vollist" + refused + "the file of standard input\n" },
        { "labelrun", " < answer R answer", "labelrun" + refused + "the file of standard input\n" },
        // The merger's runtime-error line would land in the input too: it goes to
        // standard error, after the line that names the file and the cause.
        { "tagmerge", " idx.rnd bbs.rnd out.rnd < answer R idx.rnd",
            "tagmerge" + refused + "the input file idx.rnd\nRuntime error 005 at 0002:0007.\r\n", 5 },
        { "tagmerg8", " idx.rnd bbs.rnd out.rnd < answer R bbs.rnd",
            "tagmerg8" + refused + "the input file bbs.rnd\nRuntime error 005 at 0002:0007.\r\n", 5 },
        { "tagmerge", " idx.rnd bbs.rnd out.rnd < answer R answer",
            "tagmerge" + refused + "the file of standard input\nRuntime error 005 at 0002:0007.\r\n", 5 },
        // Each command's files: the catalogue, the images and lists it reads, and the
        // images the catalogue names, which verify reads again.
        { "boxindex", " show box.db R box.db", "boxindex" + refused + "the catalogue file box.db\n" },
        { "boxindex", " add box.db SW7.img R box.db", "boxindex" + refused + "the catalogue file box.db\n" },
        { "boxindex", " add box.db SW7.img R SW7.img", "boxindex" + refused + "the image file SW7.img\n" },
        { "boxindex", " lists box.db in.txt R in.txt", "boxindex" + refused + "the list file in.txt\n" },
        { "boxindex", " verify box.db R SW7.img", "boxindex" + refused + "the image file SW7.img\n" },
        { "boxindex", " export box.db csv out.csv R box.db", "boxindex" + refused + "the catalogue file box.db\n" },
    };
    expect_a_row_for_every_program(rows, { { "slashfix", "learns its inputs from its answers: its own test below" } });
    for (auto const& row : rows) {
        if (!runs_here(row.tool))
            continue;
        for (std::string redirection : { ">>", "1<>" }) {
            std::string words = row.words;
            words.replace(words.find(" R "), 3, " " + redirection + " ");
            SCOPED_TRACE(row.tool + words);
            ScratchDir scratch;
            // Kept small: without the refusal an input past one read buffer would run
            // until the disk is full.
            write_run_files(scratch, row.tool);
            write_file(scratch / "answer", row.tool.starts_with("tagmerg") ? "B\r\n" : "1\r\n");
            auto before = files_of(scratch.path());
            RunResult result = run_shell(scratch.path(), command(row.tool, words));
            EXPECT_FALSE(result.timed_out);
            EXPECT_EQ(result.status, row.status);
            EXPECT_EQ(result.errors, row.error);
            EXPECT_EQ(files_of(scratch.path()), before);
        }
    }
}

// The run's own named output is refused as standard output just as an input is: the
// console texts would be mixed into it (with > too, which the shell has emptied).
TEST(StandardStreams, StandardOutputOntoTheRunsOwnOutputIsRefused)
{
    struct Row {
        std::string tool;
        std::string words; // "R" is the redirection
        std::string output; // the file it redirects to
        std::string answer { "1\r\n" };
        int status { 1 };
    };
    std::vector<Row> const rows = {
        { "lstconv", " in.txt out.txt R", "out.txt" },
        { "netconv", " in.txt out.txt R", "out.txt" },
        { "brentcnv", " in.txt out.txt R", "out.txt" },
        { "fbbsconv", " in.txt out.txt R", "out.txt" },
        { "listconv", " --layout pcboard in.txt out.txt R", "out.txt" },
        { "sealline", " in.txt out.txt R", "out.txt" },
        { "padcols", " in.txt out.txt R", "out.txt" },
        // The menu comes before the answer: all four outputs are looked at.
        { "recflip", " < answer R", "bbs.rnd" },
        { "recflip", " < answer R", "idx.rnd" },
        { "recflip", " < answer R", "out.txt" },
        { "recflip", " < answer R", "bbsout.seq" },
        { "vollist", " DISK01 R", "DISK01.txt" },
        // A label answered: the title waits for it when standard output is a file.
        { "vollist", " < answer R", "1.txt" },
        { "slashfix", " < answer R", "out.txt", "in.txt\r\nout.txt\r\n" },
        { "tagmerge", " idx.rnd bbs.rnd out.rnd < answer R", "out.rnd", "B\r\n", 5 },
        { "tagmerg8", " idx.rnd bbs.rnd out.rnd < answer R", "out.rnd", "B\r\n", 5 },
        { "boxindex", " export box.db csv out.csv R", "out.csv" },
    };
    expect_a_row_for_every_program(rows, { { "labelrun", "names no output of its own" } });
    for (auto const& row : rows) {
        if (!runs_here(row.tool))
            continue;
        for (std::string redirection : { ">", ">>", "1<>" }) {
            std::string words = row.words;
            words.replace(words.find(" R"), 2, " " + redirection + " " + row.output);
            SCOPED_TRACE(row.tool + words);
            ScratchDir scratch;
            write_run_files(scratch, row.tool);
            write_file(scratch / row.output, "kept\r\n");
            write_file(scratch / "answer", row.answer);
            auto expected = files_of(scratch.path());
            if (redirection == ">")
                expected[row.output] = ""; // the shell's doing
            RunResult result = run_shell(scratch.path(), command(row.tool, words));
            std::string kind = row.tool == "slashfix" ? "target" : "output";
            std::string error
                = row.tool + ": cannot write standard output: it is the " + kind + " file " + row.output + "\n";
            if (row.tool.starts_with("tagmerg"))
                error += "Runtime error 005 at 0002:0007.\r\n";
            EXPECT_FALSE(result.timed_out);
            EXPECT_EQ(result.status, row.status);
            EXPECT_EQ(result.errors, error);
            EXPECT_EQ(files_of(scratch.path()), expected);
        }
    }
}

// A file that standard input reads is an input, whether a filter reads it as its list or
// a program reads its answers from it: creating it as an output is refused before it is
// emptied.
TEST(StandardStreams, ACreatedFileThatStandardInputReadsIsRefused)
{
    struct Row {
        std::string tool;
        std::string words;
        std::string input; // the file standard input reads and the run would create, and what it holds
        std::string bytes;
        int status { 1 };
    };
    std::string const refused = ": it is the file of standard input\n";
    std::vector<Row> const rows = {
        { "lstconv", " '' in.txt < in.txt", "in.txt", list },
        { "netconv", " '' in.txt < in.txt", "in.txt", list },
        { "brentcnv", " '' in.txt < in.txt", "in.txt", list },
        { "fbbsconv", " '' in.txt < in.txt", "in.txt", list },
        { "listconv", " --layout pcboard '' in.txt < in.txt", "in.txt", list },
        { "sealline", " '' in.txt < in.txt", "in.txt", list },
        { "padcols", " '' in.txt < in.txt", "in.txt", list },
        // The answers: the mode, the target, the label, the merger's mode.
        { "recflip", " < out.txt", "out.txt", "3\r\n" },
        { "recflip", " < bbs.rnd", "bbs.rnd", "1\r\n" },
        { "slashfix", " < answer", "answer", "in.txt\r\nanswer\r\n" },
        { "vollist", " < SW8.txt", "SW8.txt", "SW8\r\n" },
        // The runtime-error line follows on standard output.
        { "tagmerge", " idx.rnd bbs.rnd out.rnd < out.rnd", "out.rnd", "B\r\n", 5 },
        { "tagmerg8", " idx.rnd bbs.rnd out.rnd < out.rnd", "out.rnd", "B\r\n", 5 },
        // The one file boxindex creates anew.
        { "boxindex", " export box.db csv out.csv < out.csv", "out.csv", list },
    };
    expect_a_row_for_every_program(rows, { { "labelrun", "names no output of its own" } });
    for (auto const& row : rows) {
        if (!runs_here(row.tool))
            continue;
        SCOPED_TRACE(row.tool + row.words);
        ScratchDir scratch;
        write_run_files(scratch, row.tool);
        write_file(scratch / row.input, row.bytes);
        auto before = files_of(scratch.path());
        RunResult result = run_shell(scratch.path(), command(row.tool, row.words));
        EXPECT_EQ(result.status, row.status);
        EXPECT_EQ(result.errors, row.tool + ": cannot create " + row.input + refused);
        EXPECT_EQ(files_of(scratch.path()), before);
    }
}

// A closed standard input fails at its first read; were the output created first, an
// existing output would be left empty. Every program reads standard input, as its list
// or its answers.
TEST(StandardStreams, AStandardInputThatCannotBeReadEndsTheRunBeforeAnyOutputIsCreated)
{
    struct Row {
        std::string tool;
        std::string words;
        int status { 1 };
        bool answers { false }; // reads its answers, not a list, from standard input
    };
    std::vector<Row> const rows = {
        { "lstconv", " '' out.txt" },
        { "netconv", " '' out.txt" },
        { "brentcnv", " '' out.txt" },
        { "fbbsconv", " '' out.txt" },
        { "listconv", " --layout pcboard '' out.txt" },
        { "sealline", " '' out.txt" },
        { "padcols", " '' out.txt" },
        { "recflip", "", 1, true },
        { "slashfix", "", 1, true },
        { "vollist", "", 1, true },
        { "labelrun", "", 1, true },
        { "tagmerge", " idx.rnd bbs.rnd out.txt", 103, true },
        { "tagmerg8", " idx.rnd bbs.rnd out.txt", 103, true },
    };
    expect_a_row_for_every_program(rows,
        { { "boxindex", "reads no standard input: a list or an image named /dev/stdin is refused as no regular file" } });
    for (auto const& row : rows) {
        // Under Wine a closed standard input reads as "Invalid argument": the programs
        // that read answers report that cause at their first read, before any output.
        if (row.answers && programs_under_test().windows())
            continue;
        SCOPED_TRACE(row.tool + row.words);
        ScratchDir scratch;
        write_run_files(scratch, row.tool);
        write_file(scratch / "out.txt", "kept\r\n");
        auto before = files_of(scratch.path());
        RunResult result = run_shell(scratch.path(), command(row.tool, row.words + " <&-"));
        EXPECT_EQ(result.status, row.status);
        EXPECT_EQ(result.errors, row.tool + ": cannot read standard input: Bad file descriptor\n");
        EXPECT_EQ(files_of(scratch.path()), before);
    }
}

// slashfix learns its source from its answers: when standard output is a file, its title
// and prompts wait until both answers are read and the file is known to be neither the
// source nor the answers.
TEST(StandardStreams, SlashfixHoldsItsTextsUntilItKnowsItsSource)
{
    std::string const answers = "in.txt\r\nout.txt\r\n";
    std::string const refused = "slashfix: cannot write standard output: it is ";
    struct Row {
        std::string redirection;
        std::string error;
    };
    Row const rows[] = {
        { ">> in.txt", refused + "the source file in.txt\n" },
        { "1<> in.txt", refused + "the source file in.txt\n" },
        { ">> answer", refused + "the file of standard input\n" },
        { "1<> answer", refused + "the file of standard input\n" },
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.redirection);
        ScratchDir scratch;
        write_file(scratch / "in.txt", "A.ZIP,1,3/5/87\r\n");
        write_file(scratch / "answer", answers);
        auto before = files_of(scratch.path());
        RunResult result = run_shell(scratch.path(), command("slashfix", " < answer " + row.redirection));
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.errors, row.error);
        EXPECT_EQ(files_of(scratch.path()), before);
    }
    // Another file gets the title and the prompts, after the answers are read, and the
    // run goes on as ever.
    ScratchDir scratch;
    write_file(scratch / "in.txt", "A.ZIP,1,3/5/87\r\n");
    write_file(scratch / "answer", answers);
    write_file(scratch / "texts", "kept\r\n");
    RunResult result = run_shell(scratch.path(), command("slashfix", " < answer >> texts"));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(read_file(scratch / "texts"),
        "kept\r\nProgram to convert date format from mm/dd/yy to mm-dd-yy\r\nenter source filename\r\n"
        "enter target filename\r\n");
    EXPECT_EQ(read_file(scratch / "out.txt"), "A.ZIP,1,03-05-87\r\n");
}

TEST(StandardStreams, AConsoleTextThatCannotBeWrittenEndsTheRun)
{
    struct Row {
        std::string tool;
        std::string words;
    };
    Row const rows[] = {
        { "lstconv", " in.txt out.txt" },
        { "lstconv", " in.txt" }, // the usage text
        { "netconv", " in.txt out.txt" },
        { "brentcnv", " in.txt out.txt" },
        { "fbbsconv", " in.txt out.txt" },
        { "sealline", "" },
        { "padcols", "" },
        { "vollist", " DISK01" },
        { "slashfix", "" },
        { "recflip", "" }, // the menu, whatever the answer then selects
        { "labelrun", "" },
    };
    struct Fault {
        std::string redirection;
        std::string cause;
    };
    Fault const faults[] = {
        { " > /dev/full", "No space left on device" },
        { " >&-", "Bad file descriptor" },
    };
    for (auto const& row : rows) {
        for (auto const& fault : faults) {
            SCOPED_TRACE(row.tool + row.words + fault.redirection);
            ScratchDir scratch;
            write_file(scratch / "in.txt", list);
            write_file(scratch / "afil", "NAME     EXT      1234 05-06-91   2:34p\r\n");
            RunResult result
                = run_shell(scratch.path(), command(row.tool, row.words + " < /dev/null" + fault.redirection));
            EXPECT_EQ(result.status, 1);
            EXPECT_EQ(result.errors, row.tool + ": cannot write standard output: " + fault.cause + "\n");
            EXPECT_EQ(files_of(scratch.path()).size(), 2u) << "a file has appeared";
        }
    }
}

TEST(StandardStreams, AFilterWritesStandardOutputOnAnotherFile)
{
    ScratchDir scratch;
    write_file(scratch / "in.txt", "a\r\n");
    write_file(scratch / "out.txt", "kept\r\n");
    RunResult result = run_shell(scratch.path(), command("sealline", " in.txt >> out.txt"));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(read_file(scratch / "out.txt"), "kept\r\na\"\r\n");
}

TEST(StandardStreams, AConverterWritesItsBannerAndListOnAnotherFile)
{
    ScratchDir scratch;
    write_file(scratch / "in.txt", list);
    write_file(scratch / "out.txt", "kept\r\n");
    RunResult result = run_shell(scratch.path(), command("lstconv", " in.txt '' >> out.txt"));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(read_file(scratch / "out.txt"),
        "kept\r\nLSTCONV version 1.0, 1990: PCBoard file list converter\r\n"
        "converts PCBFILES.LST format to delimited ASCII (BBS.TXT)\r\n\"ABC     .ZIP\",\"Sample archive\"");
}

TEST(ConverterKeyboardBreak, EndsTheRunWithStatus255AndNoMessage)
{
    if (programs_under_test().windows())
        GTEST_SKIP() << "skipped: ConverterKeyboardBreak: a Windows program takes its keyboard break from its "
                        "console, a fixture case of its own";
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

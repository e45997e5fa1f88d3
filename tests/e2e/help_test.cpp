// Every program answers --help and --version alone on its command line with status 0,
// reading nothing and touching no file; a wrong argument count gives the usage text
// byte for byte with status 2; a text that cannot be written gives status 1.
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace suite_test;

namespace {

// Each row drives the tests below. The name finds the executable through tool_path and is also
// part of the expected version, help and error texts. The usage is compared twice: as the whole
// output after a wrong count, and as the start of the help. An empty wrong_counts, as in recflip's
// row, means no wrong-count run at all, while { {} }, as in padcols' row, means one run without
// any argument.
struct Program {
    std::string name;
    // What a wrong argument count writes; for a program that takes no file names, the
    // first lines of its help.
    std::string usage;
    // Argument lists of a wrong count (none for a program that ignores its arguments).
    std::vector<std::vector<std::string>> wrong_counts;
};

// The usage texts are compared whole, so every line needs its \r\n and a change of a single space
// in a program fails its row.
std::string const lstconv_usage = "LSTCONV version 1.0, 1990: PCBoard file list converter\r\n"
                                  "converts PCBFILES.LST format to delimited ASCII (BBS.TXT)\r\n"
                                  "command syntax: LSTCONV <infile> <outfile>\r\n";
std::string const netconv_usage = "NETCONV version 1.0, 1990: execnet file list converter\r\n"
                                  "command format: NETLIST <infile> <outfile>\r\n";
// The tests find a program by the name in its row, not by the name its text shows: brentcnv's text
// says LSTCONV.
std::string const brentcnv_usage = "LSTCONV version 1.0, 1990: Brentwood file list converter\r\n"
                                   "converts Brentwood format to delimited ASCII\r\n"
                                   "command syntax: LSTCONV <infile> <outfile>\r\n";
std::string const fbbsconv_usage = "FBBSCONV version 1.0: FILES.BBS file list converter\r\n"
                                   "converts a FILES.BBS list to delimited text\r\n"
                                   "command syntax: FBBSCONV <infile> <outfile>\r\n";
// This program has two forms, so its row also tries --detect without a file and --layout with a
// value but no file names.
std::string const listconv_usage
    = "LISTCONV version 1.0: file list converter for every list layout\r\n"
      "command syntax: LISTCONV [--layout pcboard|execnet|brentwood|files-bbs] <infile> <outfile>\r\n"
      "                LISTCONV --detect <file>...\r\n";
std::string const merger_usage = "command syntax: TAGMERGE <your_filelist> <bbs_filelist> <output_file>\r\n"
                                 "replace directory headers in pcbfiles.lst with \"categoryxxxx\" and\r\n"
                                 "<category[9]> for filename and description respectively\r\n";

std::string const boxindex_usage
    = "boxindex: a catalogue of diskette images and BBS file lists in SQLite\r\n"
      "usage: boxindex add [--charset NAME] [--replace] [--quiet] CATALOG IMAGE|FOLDER...\r\n"
      "       boxindex lists [--layout NAME] [--charset NAME] [--volumes PATTERN] [--category TEXT] CATALOG LIST...\r\n"
      "       boxindex show [--duplicates] CATALOG [WORD]\r\n"
      "       boxindex export [--charset NAME] [--lines] CATALOG FORMAT OUT\r\n"
      "       boxindex verify CATALOG [IMAGE...]\r\n";
// Two file names are the right count for a converter; none, one and three are tried.
std::vector<std::vector<std::string>> const converter_counts = { {}, { "in.txt" }, { "in.txt", "out.txt", "more" } };
// The mergers take three file names, so none, two and four are tried.
std::vector<std::vector<std::string>> const merger_counts
    = { {}, { "idx.rnd", "bbs.rnd" }, { "idx.rnd", "bbs.rnd", "out.rnd", "more" } };

// The table copies the usage texts and count lists as it is initialized, so it has to stay below
// them: within one source file such objects are initialized in the order they are written.
std::vector<Program> const programs = {
    { "lstconv", lstconv_usage, converter_counts },
    { "netconv", netconv_usage, converter_counts },
    { "brentcnv", brentcnv_usage, converter_counts },
    { "fbbsconv", fbbsconv_usage, converter_counts },
    { "listconv", listconv_usage,
        { {}, { "in.txt" }, { "in.txt", "out.txt", "more" }, { "--detect" }, { "--layout", "files-bbs" } } },
    { "tagmerge", merger_usage, merger_counts },
    { "tagmerg8", merger_usage, merger_counts },
    { "sealline", "command syntax: SEALLINE <infile> <outfile>\r\n", { {} } },
    { "padcols", "command syntax: PADCOLS <infile> <outfile>\r\n", { {} } },
    { "recflip", "RECFLIP version 1.0: record file converter\r\ncommand syntax: RECFLIP\r\n", {} },
    { "slashfix", "Program to convert date format from mm/dd/yy to mm-dd-yy\r\ncommand syntax: SLASHFIX\r\n", {} },
    { "vollist",
        "program to covert dir listing to comma-delimited file (filename,bytes,date)\r\n"
        "command syntax: VOLLIST [volume label]\r\n",
        {} },
    { "labelrun", "command syntax: LABELRUN\r\n", {} },
    { "boxindex", boxindex_usage, { {}, { "add" }, { "add", "in.txt" }, { "show" }, { "unknown", "in.txt" } } },
};

// A folder with the files a real run of any program would read, each a few bytes, so a
// program that went ahead would leave a trace.
void put_inputs(ScratchDir const& scratch)
{
    // These names include the file names in the wrong-count lists. The output names exist
    // beforehand too, so a program that emptied or rewrote one at another length would change its
    // size from 41 bytes.
    for (auto name : { "in.txt", "out.txt", "more", "idx.rnd", "bbs.rnd", "out.rnd", "afil" })
        write_file(scratch / name, std::string("DISKCAT  ZIP     48213  3-17-87  12:00p\r\n"));
}

// Gives one entry a file, its name and size, such as "in.txt 41". A set makes two listings
// comparable whatever order the directory is read in. Contents are not read, so what shows is a
// file added, removed, renamed or resized.
std::set<std::string> folder_listing(ScratchDir const& scratch)
{
    std::set<std::string> names;
    for (auto const& entry : fs::directory_iterator(scratch.path()))
        names.insert(entry.path().filename().string() + " " + std::to_string(entry.file_size()));
    return names;
}

// Answers a program would take, were it to start its dialogue.
constexpr std::string_view answers = "1\r\nSW\r\n7\r\n\r\n";

// Runs the program inside the scratch folder, so relative file names mean the files put there. The
// answers are supplied on every run: a program that wrongly began its dialogue would have input to
// go on with, and could be caught by its output or the folder listing.
RunResult run_in(ScratchDir const& scratch, Program const& program, std::vector<std::string> arguments)
{
    RunOptions options;
    options.program = tool_path(program.name);
    options.arguments = std::move(arguments);
    options.directory = scratch.path();
    options.standard_input = answers;
    return run_program(options);
}

// Puts a space before each word, so the result can follow a program name directly: { "--layout",
// "files-bbs" } gives " '--layout' 'files-bbs'", and an empty list gives nothing. A word must not
// hold a single quote, since none is escaped.
std::string shell_quoted(std::vector<std::string> const& words)
{
    std::string text;
    for (auto const& word : words)
        text += " '" + word + "'";
    return text;
}

}

TEST(Help, EveryProgramOfTheBuildHasARow)
{
    std::set<std::string> rows;
    for (auto const& program : programs)
        rows.insert(program.name);
    std::string built = SUITE_PROGRAMS;
    // With "a,b" the first pass takes 0 to 1 and the second 2 to 3, where min turns the failed
    // find into the text's size; start is then 4 and the loop ends. The <= lets an empty list
    // through once, as an empty name without a row, so it fails instead of passing unchecked.
    for (std::size_t start = 0; start <= built.size();) {
        std::size_t end = std::min(built.find(',', start), built.size());
        std::string name = built.substr(start, end - start);
        EXPECT_TRUE(rows.contains(name)) << name << " has no row in this table";
        start = end + 1;
    }
}

TEST(Help, HelpAndVersionAloneAnswerWithStatus0AndTouchNothing)
{
    for (auto const& program : programs) {
        SCOPED_TRACE(program.name);
        ScratchDir scratch;
        put_inputs(scratch);
        // Taken after the inputs are written and compared once both runs are over, so it covers
        // --help and --version together.
        auto before = folder_listing(scratch);

        RunResult help = run_in(scratch, program, { "--help" });
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.output,
            program.usage
                + "      --help     display this help and exit\r\n"
                  "      --version  output version information and exit\r\n"
                  "see "
                + program.name + "(1)\r\ndiskette suite home page: <" SUITE_HOME_PAGE ">\r\n");
        EXPECT_EQ(help.errors, "");

        RunResult version = run_in(scratch, program, { "--version" });
        EXPECT_EQ(version.status, 0);
        EXPECT_EQ(version.output,
            program.name
                + " (diskette suite) " SUITE_PROJECT_VERSION "\r\n"
                  "Copyright (C) 2026 the diskette suite authors\r\n"
                  "License: MIT <https://opensource.org/licenses/MIT>\r\n"
                  "There is NO WARRANTY, to the extent permitted by law.\r\n");
        EXPECT_EQ(version.errors, "");

        EXPECT_EQ(folder_listing(scratch), before);
    }
}

TEST(Help, HelpAndVersionReadNothingOfStandardInput)
{
    for (auto const& program : programs) {
        for (std::string argument : { "--help", "--version" }) {
            SCOPED_TRACE(program.name + " " + argument);
            ScratchDir scratch;
            write_file(scratch / "answers", std::string(answers));
            // Standard input is a file whose offset cat shares: what the program took of
            // it, were it a single byte, is missing from what cat writes after it.
            std::string line = "'";
            // The braces make the program and cat share one opening of the answers file. The
            // program's own output is discarded, so the result holds what cat wrote alone.
            line.append(tool_path(program.name).string()).append("' ").append(argument).append(" >/dev/null; cat");
            RunResult result = run_shell(scratch.path(), "{ " + line + "; } < answers");
            // This is the status of cat, the last command of the group; the program's own status
            // is checked in the test above.
            EXPECT_EQ(result.status, 0);
            EXPECT_EQ(result.output, answers);
        }
    }
}

TEST(Help, AWrongArgumentCountGivesTheUsageTextWithStatus2)
{
    for (auto const& program : programs) {
        for (auto const& arguments : program.wrong_counts) {
            SCOPED_TRACE(program.name + shell_quoted(arguments));
            ScratchDir scratch;
            put_inputs(scratch);
            auto before = folder_listing(scratch);
            RunResult result = run_in(scratch, program, arguments);
            EXPECT_EQ(result.status, 2);
            // The usage text belongs on standard output even though the status reports an error;
            // standard error stays empty.
            EXPECT_EQ(result.output, program.usage);
            EXPECT_EQ(result.errors, "");
            EXPECT_EQ(folder_listing(scratch), before);
        }
    }
}

TEST(Help, AUsageOrHelpTextThatCannotBeWrittenGivesStatus1)
{
    for (auto const& program : programs) {
        std::vector<std::vector<std::string>> runs = { { "--help" }, { "--version" } };
        // The first wrong count is enough, as each one gives the same text. The check is needed
        // because front() on an empty vector is undefined.
        if (!program.wrong_counts.empty())
            runs.push_back(program.wrong_counts.front());
        for (auto const& arguments : runs) {
            SCOPED_TRACE(program.name + shell_quoted(arguments));
            ScratchDir scratch;
            // Built by appending, clear of g++ 12's false overlap warning.
            std::string line = "'";
            line.append(tool_path(program.name).string()).append("'").append(shell_quoted(arguments));
            // Every write to /dev/full fails as if the disk were full. Standard output alone is
            // redirected, so the program's message can still be read from standard error.
            RunResult result = run_shell(scratch.path(), line.append(" >/dev/full"));
            EXPECT_EQ(result.status, 1);
            EXPECT_EQ(result.errors, program.name + ": cannot write standard output: No space left on device\n");
        }
    }
}

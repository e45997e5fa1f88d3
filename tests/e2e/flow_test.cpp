// The suite's main job on the shipped example: diskette images built with mtools,
// labelrun, vollist, padcols, the database steps, slashfix, sealline, lstconv, recflip and
// tagmerge, end to end. Every file the flow writes must come out byte for byte as in
// examples/expected/, but the images (they hold the time they were made) and the
// database, and what it shows as examples/transcript.txt. The flow over a user's own
// images, which it only reads, and a second box added to the same database. And a
// FILES.BBS list through fbbsconv, recflip and the merger into the index of a diskette.
#include "common/formats/records.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"
#include "tests/support/text_lines.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace suite_test;

namespace {

// The files of a folder and its subfolders, by their path from the folder.
std::set<std::string> files_below(fs::path const& folder)
{
    std::set<std::string> names;
    for (auto const& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            names.insert(fs::relative(entry.path(), folder).generic_string());
    return names;
}

bool is_left_unchecked(std::string const& name)
{
    return name.ends_with(".img") || name == "collection.db";
}

fs::path example_folder() { return fs::path(SUITE_SOURCE_DIR) / "examples"; }

// A scratch folder holding a copy of the example, as a user starts from it.
void copy_example(ScratchDir const& scratch)
{
    fs::copy(example_folder(), scratch.path(), fs::copy_options::recursive);
    fs::remove_all(scratch / "expected");
}

RunResult run_flow(ScratchDir const& scratch)
{
    RunOptions options;
    options.program = "/usr/bin/env";
    options.arguments = { "PATH=" + std::string(SUITE_BIN_DIR) + ":/usr/local/bin:/usr/bin:/bin", "bash", "run-flow.sh" };
    options.directory = scratch.path();
    return run_program(options);
}

void expect_flow_tools()
{
    for (auto tool : { "sqlite3", "mformat", "mcopy", "mdir" }) {
        ASSERT_EQ(std::system(("command -v " + std::string(tool) + " >/dev/null").c_str()), 0)
            << tool << " is missing: scripts/setup.sh installs it";
    }
}

// A diskette image made outside the flow, as a user's own box holds: one file, OWN.TXT,
// holding the text given.
void make_own_image(ScratchDir const& scratch, std::string const& volume, std::string const& text)
{
    write_file(scratch / "OWN.TXT", text);
    RunResult made = run_shell(scratch.path(),
        "touch -d '1991-04-02 10:00' OWN.TXT && mformat -i " + volume + ".img -C -f 1440 -v " + volume
            + " -N 12345678 :: && mcopy -m -i " + volume + ".img OWN.TXT :: && rm OWN.TXT");
    ASSERT_EQ(made.status, 0) << made.errors;
}

void write_box_settings(ScratchDir const& scratch, int first, int count)
{
    write_file(scratch / "flow.conf",
        "LIST=PCBFILES.LST\nPREFIX=SW\nFIRST=" + std::to_string(first) + "\nCOUNT=" + std::to_string(count) + "\n");
}

// The answer of the database to a query, its rows one a line.
std::string query(ScratchDir const& scratch, std::string const& sql)
{
    RunResult answer = run_shell(scratch.path(), "sqlite3 collection.db \"" + sql + "\"");
    EXPECT_EQ(answer.status, 0) << answer.errors;
    return answer.output;
}

}

TEST(Flow, ExampleWritesEveryFileAsExpected)
{
    ASSERT_NO_FATAL_FAILURE(expect_flow_tools());
    ScratchDir scratch;
    copy_example(scratch);
    std::set<std::string> shipped = files_below(scratch.path());

    RunResult result = run_flow(scratch);
    ASSERT_EQ(result.status, 0) << result.output << result.errors;
    // The listing of a diskette holds its root directory alone; ./a names what it left out.
    EXPECT_EQ(result.errors, "a: SW7: SOURCE\\ not listed (subdirectories: boxindex catalogues them)\n");

    std::set<std::string> written;
    for (auto const& name : files_below(scratch.path())) {
        if (!shipped.contains(name) && !is_left_unchecked(name))
            written.insert(name);
    }
    std::set<std::string> expected = files_below(example_folder() / "expected");
    EXPECT_EQ(written, expected) << "the flow's files and those of examples/expected/";
    for (auto const& name : expected) {
        SCOPED_TRACE(name);
        if (written.contains(name)) {
            EXPECT_EQ(first_difference(read_file(example_folder() / "expected" / name), read_file(scratch / name)), "");
        }
    }
    // What the run shows, the summary line and the table included, is shipped beside it.
    EXPECT_EQ(first_difference(read_file(example_folder() / "transcript.txt"), result.output), "");
    if (HasFailure())
        scratch.keep();
}

// The flow adapted to a user's own box: an image already there is never deleted,
// formatted or written, in the first run or a later one, and it is what gets indexed.
TEST(Flow, AnImageOfTheBoxIsTakenAsItIsRunAfterRun)
{
    ASSERT_NO_FATAL_FAILURE(expect_flow_tools());
    ScratchDir scratch;
    copy_example(scratch);
    ASSERT_NO_FATAL_FAILURE(make_own_image(scratch, "SW7", "the user's own file\r\n"));
    std::string const own = read_file(scratch / "SW7.img");

    RunResult first = run_flow(scratch);
    ASSERT_EQ(first.status, 0) << first.output << first.errors;
    EXPECT_NE(first.output.find("    SW7.img: taken as it is\n"), std::string::npos) << first.output;
    EXPECT_TRUE(read_file(scratch / "SW7.img") == own) << "the first run changed SW7.img";
    // The image the first run built from diskettes/ is the box's own in the next run.
    std::string const built = read_file(scratch / "SW8.img");

    RunResult second = run_flow(scratch);
    ASSERT_EQ(second.status, 0) << second.output << second.errors;
    EXPECT_TRUE(read_file(scratch / "SW7.img") == own) << "the second run changed SW7.img";
    EXPECT_TRUE(read_file(scratch / "SW8.img") == built) << "the second run changed SW8.img";
    EXPECT_EQ(query(scratch, "SELECT file FROM merged WHERE volume = 'SW7'"), "OWN     .TXT\n");
    if (HasFailure())
        scratch.keep();
}

// The listing holds the root directory alone: a names every subdirectory of the image it
// left out, a hidden one too, though its listing does not show it.
TEST(Flow, ASubdirectoryLeftOutIsNamedHiddenOrNot)
{
    ASSERT_NO_FATAL_FAILURE(expect_flow_tools());
    ScratchDir scratch;
    copy_example(scratch);
    ASSERT_NO_FATAL_FAILURE(make_own_image(scratch, "SW7", "the user's own file\r\n"));
    RunResult made = run_shell(scratch.path(), "mmd -i SW7.img ::SRC ::SECRET && mattrib -i SW7.img +h ::SECRET");
    ASSERT_EQ(made.status, 0) << made.errors;

    RunResult run = run_flow(scratch);
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_EQ(run.errors,
        "a: SW7: SRC\\ not listed (subdirectories: boxindex catalogues them)\n"
        "a: SW7: SECRET\\ not listed (subdirectories: boxindex catalogues them)\n");
    if (HasFailure())
        scratch.keep();
}

TEST(Flow, AVolumeWithNeitherImageNorFolderStopsTheFlowBeforeItWritesAnything)
{
    ASSERT_NO_FATAL_FAILURE(expect_flow_tools());
    ScratchDir scratch;
    copy_example(scratch);
    write_box_settings(scratch, 8, 2);
    RunResult result = run_flow(scratch);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors, "run-flow.sh: SW9.img: no such image, and no folder diskettes/SW9/ to build it from\n");
    EXPECT_FALSE(fs::exists(scratch / "SW8.img")) << "an image was built all the same";
    EXPECT_FALSE(fs::exists(scratch / "collection.db"));
    if (HasFailure())
        scratch.keep();
}

// A second box goes into the same database: its volumes are added, a volume loaded
// before is replaced, and the volumes of the first box are kept.
TEST(Flow, ASecondBoxAddsItsVolumesToTheCollection)
{
    ASSERT_NO_FATAL_FAILURE(expect_flow_tools());
    ScratchDir scratch;
    copy_example(scratch);
    RunResult first = run_flow(scratch);
    ASSERT_EQ(first.status, 0) << first.output << first.errors;

    // The second box holds SW8 again, catalogued anew, and SW9.
    fs::remove(scratch / "SW8.img");
    ASSERT_NO_FATAL_FAILURE(make_own_image(scratch, "SW8", "SW8 anew\r\n"));
    ASSERT_NO_FATAL_FAILURE(make_own_image(scratch, "SW9", "SW9\r\n"));
    write_box_settings(scratch, 8, 2);
    RunResult second = run_flow(scratch);
    ASSERT_EQ(second.status, 0) << second.output << second.errors;

    std::string const collection = "SW7 DISKCAT .ZIP\n"
                                   "SW7 README  .   \n"
                                   "SW7 UNPACK  .EXE\n"
                                   "SW8 OWN     .TXT\n"
                                   "SW9 OWN     .TXT\n";
    EXPECT_EQ(query(scratch, "SELECT volume || ' ' || file FROM merged ORDER BY 1"), collection);
    EXPECT_EQ(query(scratch, "SELECT vol || ' ' || name FROM diskfile ORDER BY 1"), collection);
    // The summary counts the box of the run.
    EXPECT_NE(second.output.find("\n2 index records; 0 got a description and category from PCBFILES.LST; 2 are not "
                                 "in the list\n"),
        std::string::npos)
        << second.output;
    if (HasFailure())
        scratch.keep();
}

namespace {

RunResult run_in(ScratchDir const& scratch, std::string const& tool, std::vector<std::string> arguments,
    std::string console = "")
{
    RunOptions options;
    options.program = tool_path(tool);
    options.arguments = std::move(arguments);
    options.standard_input = std::move(console);
    options.directory = scratch.path();
    return run_program(options);
}

// Splits at every comma: the volume lines hold no comma inside a field.
std::vector<std::string> fields_of(std::string const& line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
        fields.push_back(line.substr(start, comma - start));
    fields.push_back(line.substr(start));
    return fields;
}

std::string trimmed(std::string const& text)
{
    auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}

// A FILES.BBS list describes the files of a diskette listed by vollist: its name fields
// are the ones vollist makes, so recflip and the merger carry its descriptions into the
// index, names without an extension included.
TEST(Flow, AFilesBbsListDescribesTheIndexOfADiskette)
{
    ScratchDir scratch;
    write_file(scratch / "afil",
        " Volume in drive A is DISK01\r\n"
        "\r\n"
        "GAME     ZIP     12345  3-17-87  12:00p\r\n"
        "README            1024  3-17-87  12:05p\r\n"
        "TOOL     EXE      2048 12-25-89   1:00a\r\n"
        "NOTLISTD TXT       100  1-01-90  12:00p\r\n");
    ASSERT_EQ(run_in(scratch, "vollist", { "DISK01" }).status, 0);
    // The database's part: the volume lines loaded and exported as index text.
    std::string index;
    for (auto const& line : text_lines(read_file(scratch / "DISK01.txt"))) {
        auto fields = fields_of(line);
        ASSERT_EQ(fields.size(), 4u) << line;
        index += "\"" + fields[0] + "\"," + trimmed(fields[1]) + ",\"" + trimmed(fields[2]) + "\",\"" + fields[3]
            + "\",\"\",\"\"\r\n";
    }
    write_file(scratch / "idx.seq", index);

    write_file(scratch / "FILES.BBS",
        " Programs for the collection\r\n"
        " ---------------------------\r\n"
        "TOOL.EXE      2048  12-25-89  A tool\r\n"
        "                  | for tools\r\n"
        "GAME.ZIP     12345  03-17-87  A game\r\n"
        "README        1024  03-17-87  Read this first\r\n"
        "OTHER.ZIP      500  01-01-90  Not on the diskette\r\n");
    RunResult converted = run_in(scratch, "fbbsconv", { "FILES.BBS", "bbs.txt" });
    ASSERT_EQ(converted.status, 0);
    // The database's part: the list sorted by name, behind its category record.
    auto list = text_lines(read_file(scratch / "bbs.txt"));
    std::sort(list.begin(), list.end());
    std::string sorted = std::string(common::category_record_name) + ",\"games\"\r\n";
    for (auto const& line : list)
        sorted += line + "\r\n";
    write_file(scratch / "bbs.seq", sorted);

    ASSERT_EQ(run_in(scratch, "recflip", {}, "1\r\n").status, 0);
    ASSERT_EQ(run_in(scratch, "recflip", {}, "2\r\n").status, 0);
    ASSERT_EQ(run_in(scratch, "tagmerge", { "idx.rnd", "bbs.rnd", "out.rnd" }, "B\r\n").status, 0);
    ASSERT_EQ(run_in(scratch, "recflip", {}, "3\r\n").status, 0);
    EXPECT_EQ(first_difference(
                  "\"GAME    .ZIP\",12345,\"3-17-87\",\"DISK01\",\"games\",\"A game\"\r\n"
                  "\"README  .   \",1024,\"3-17-87\",\"DISK01\",\"games\",\"Read this first\"\r\n"
                  "\"TOOL    .EXE\",2048,\"12-25-89\",\"DISK01\",\"games\",\"A tool for tools\"\r\n"
                  "\"NOTLISTD.TXT\",100,\"1-01-90\",\"DISK01\",\"\",\"\"\r\n",
                  read_file(scratch / "out.txt")),
        "");
    if (HasFailure())
        scratch.keep();
}

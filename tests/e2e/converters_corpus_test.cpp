// The file-list converters over the real lists of the shared corpus that follow their
// layouts. What each run gives was read off the list by hand and is recorded here: the
// number of output lines, how many of them keep a name, a few lines as they must open,
// and the warnings of what the run lost. Beside these, every line that keeps a name
// spells the name of the listed file it stands for, in the order of the list, and the
// PCBoard converters end their run in a lone double quote; fbbsconv ends each line and
// tells what it dropped or cut.
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"
#include "tests/support/text_lines.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace suite_test;

namespace {

// Output lines end in CR LF; the last one ends in the lone closing quote instead.
std::vector<std::string> output_lines(std::string const& output)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = output.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(output.substr(start, end - start));
    lines.push_back(output.substr(start));
    return lines;
}

// The name of a listed file: the first word of its line.
std::string first_word(std::string const& line) { return line.substr(0, line.find(' ')); }

// The name field a line opens with, between its quotes; empty when it opens with none.
std::string name_field(std::string const& line)
{
    std::size_t end = line.find("\",\"");
    return line.starts_with('"') && end != std::string::npos ? line.substr(1, end - 1) : "";
}

// The name a name field holds, its padding left out: "LNSRC   .   " is LNSRC,
// "ABC     .ZIP" is ABC.ZIP.
std::string name_in_field(std::string const& field)
{
    std::string name;
    for (char c : field)
        if (c != ' ')
            name += c;
    if (name.ends_with('.'))
        name.pop_back();
    return name;
}

// An output line, by its number from 1, as it must open.
struct Opening {
    std::size_t line;
    std::string text;
};

// One run over one list, as read off the list.
struct ListRun {
    std::string list; // relative to the corpus
    std::size_t lines; // output lines: one a listed file
    std::size_t named; // of them, the lines that keep a name
    std::vector<Opening> openings;
    std::vector<std::string> warnings; // after "tool: warning: LIST: "
};

struct Layout {
    std::string tool;
    // The name field holds the listed name from this character on (netconv reads names
    // from column 2).
    std::size_t name_from;
    std::vector<ListRun> runs;
};

void expect_the_recorded_runs(Layout const& layout)
{
    auto corpus = corpus_directory();
    if (!corpus)
        GTEST_SKIP() << "the shared corpus (../shared/corpus) is not here";
    for (auto const& run : layout.runs) {
        SCOPED_TRACE(run.list);
        fs::path file = *corpus / run.list;
        ASSERT_TRUE(fs::exists(file));
        ScratchDir scratch;
        RunOptions options;
        options.program = tool_path(layout.tool);
        options.directory = scratch.path();
        options.arguments = { file.string(), "out.txt" };
        RunResult result = run_program(options);
        ASSERT_EQ(result.status, 0) << result.errors;
        std::string warnings;
        for (auto const& kind : run.warnings)
            warnings += layout.tool + ": warning: " + file.string() + ": " + kind + "\n";
        EXPECT_EQ(result.errors, warnings);

        std::string output = read_file(scratch / "out.txt");
        EXPECT_TRUE(output.ends_with('"'));
        auto written = output_lines(output);
        ASSERT_EQ(written.size(), run.lines);
        for (auto const& opening : run.openings) {
            ASSERT_LE(opening.line, written.size());
            EXPECT_TRUE(written[opening.line - 1].starts_with(opening.text))
                << "line " << opening.line << ": " << written[opening.line - 1];
        }

        // In every layout here a listed file is a line that does not begin with a blank.
        std::vector<std::string> listed;
        for (auto const& line : text_lines(read_file(file)))
            if (!line.empty() && line[0] != ' ')
                listed.push_back(first_word(line));
        ASSERT_EQ(listed.size(), written.size());
        std::size_t named = 0;
        for (std::size_t i = 0; i < written.size(); ++i) {
            std::string field = name_field(written[i]);
            if (field.empty()) {
                // A line without a name keeps the listed file's text after a blank.
                EXPECT_TRUE(written[i].starts_with(' ')) << written[i];
                continue;
            }
            ++named;
            // Eight characters and the dot and three of the extension, as list text holds
            // a name; eight alone for brentcnv's name without a dot.
            EXPECT_TRUE(field.size() == 12 ? field[8] == '.'
                                           : field.size() == 8 && field.find('.') == std::string::npos)
                << "line " << i + 1 << ": " << written[i];
            EXPECT_EQ(name_in_field(field), listed[i].substr(layout.name_from)) << "line " << i + 1;
        }
        EXPECT_EQ(named, run.named);
    }
}

std::string const pcboard = "pcboard-dir/walnut-cpm_";
// PCBoard continuation lines, though its descriptions start in column 20.
std::string const night_owl = "bbs-other/ansi-bbs_files_bbs-night_owl_7-1992.bbs";
std::string const execnet_list = "bbs-other/ansi-bbs_files_bbs-expanding_your_bbs-david_wolfe-1995.bbs";

// Every list of pcboard-dir has its run in a table, and the table holds no other.
void expect_every_pcboard_list(Layout const& layout)
{
    auto corpus = corpus_directory();
    if (!corpus)
        GTEST_SKIP() << "the shared corpus (../shared/corpus) is not here";
    std::vector<std::string> lists { night_owl };
    for (auto const& entry : fs::directory_iterator(*corpus / "pcboard-dir"))
        lists.push_back(entry.path().lexically_relative(*corpus).string());
    std::vector<std::string> recorded;
    for (auto const& run : layout.runs)
        recorded.push_back(run.list);
    std::sort(lists.begin(), lists.end());
    std::sort(recorded.begin(), recorded.end());
    EXPECT_EQ(recorded, lists);
}

}

// Directory entries (<DIR>, no date) lose their names and keep their text; a name
// without an extension on a dated line keeps its name; entries whose joined
// continuations pass 255 bytes would be cut by a reader of list text. The night owl
// list's descriptions start in column 20, so their first 14 characters are not taken.
TEST(ConvertersOverTheCorpus, LstconvGivesTheRecordedLinesOfEachList)
{
    Layout const layout { "lstconv", 0,
        {
            { night_owl, 104, 104,
                { { 1, "\"1WOLF3D .ZIP\",\"D - Shareware demo version  game.  Has 3-D \"fast\" game play" },
                    { 2, "\"ADR11A  .ZIP\",\"or Win 3.0. From WilsonWinWare.             <ASP>\"" } },
                { "43 output lines longer than 255 bytes (first at line 4)", "this list looks like a FILES.BBS list (fbbsconv reads it): 104 of 104 entries fit that layout" } },
            { pcboard + "BEEHIVE_00-INDEX.TXT", 17, 1,
                { { 1, "\"README  .TXT\",\"\"" }, { 2, " Basic Beehive files\"" },
                    { 17, " Z3COM and Z3 Help System\"" } },
                { "16 lines kept as text without a name (first at line 2)" } },
            { pcboard + "BEEHIVE_MYZ80_00-INDEX.TXT", 2, 2,
                { { 1, "\"MYZ80111.ZIP\",\"V1.11 Of Simeon Cran's CP/M emulator for the PC. This is" },
                    { 2,
                        "\"Z-FOR-AT.ARK\",\"A Primer On Using Z-System Software On AT-Class Machines Under "
                        "MYZ80\"" } },
                { "1 output lines longer than 255 bytes (first at line 1)" } },
            { pcboard + "BEEHIVE_ZSUS_00-INDEX.TXT", 19, 19,
                { { 1,
                      "\"Z3COM-1 .LBR\",\"The Z3COM package is a full set of executable (.COM) files "
                      "supporting "
                      "ZCPR3 and the Z-System.\"" },
                    { 2, "\"Z3COM-2 .LBR\",\"\"\"" }, // a ditto mark
                    { 19, "\"ZSUS010 .LBR\",\"Zsystem Users Group Volume 10\"" } },
                {} },
            { pcboard + "CPM_MISC_00-INDEX.TXT", 20, 19,
                { { 1, "\"APL-Z   .ARK\",\"B 870823 An APL interpreter for Z80 CP/M\"" },
                    { 2, "\"BCPL    .ARK\",\"\"" }, { 7, " \"" }, // FINANCE <DIR>, without a description
                    { 20, "\"X-10    .LBR\",\"B 17280 870124 X-10 wireless controller interface\"" } },
                { "1 lines kept as text without a name (first at line 9)" } },
            { pcboard + "EMULATOR_UNIX_Z80PACK_CPMSIM_SRCSIM_00-INDEX.TXT", 6, 6,
                { { 1, "\"IOSIM   .C  \",\"\"" }, { 2, "\"LNSRC   .   \",\"\"" },
                    { 6, "\"ULNSRC  .   \",\"\"" } },
                {} },
            { pcboard + "ENTERPRS_C128_B2UTIL_00-INDEX.TXT", 4, 4,
                { { 1, "\"1-128   .   \",\"16,189 03/24/93 | C=128 File Copier\"" },
                    { 4, "\"4-128   .   \",\"20,011 03/24/93 | C=128 File Copier 4 of 4\"" } },
                {} },
            { pcboard + "JSAGE_00-INDEX.TXT", 2, 0,
                { { 1, " The files in this volume are most of the contents of the Newton Centre Z-Node" },
                    { 2, " Z-System Software-Update-Service Files\"" } },
                { "2 lines kept as text without a name (first at line 1)",
                    "1 output lines longer than 255 bytes (first at line 1)", "no entries found" } },
            { pcboard + "KILDALL_00-INDEX.TXT", 3, 3,
                { { 1, "\"GARYMEM1.   \",\"\"" }, { 3, "\"GARYMEM3.   \",\"\"" } }, {} },
        } };
    expect_every_pcboard_list(layout);
    expect_the_recorded_runs(layout);
}

// PCBoard lists are no Brentwood lists: their last column holds text, which is lost, and
// a name without a dot gets a field of 8 characters.
TEST(ConvertersOverTheCorpus, BrentcnvGivesTheRecordedLinesOfEachList)
{
    Layout const layout { "brentcnv", 0,
        {
            { night_owl, 104, 104,
                { { 1, "\"1WOLF3D .ZIP\",\"D - Shareware demo versiongame.  Has 3-D \"fast\" game play" },
                    { 2, "\"ADR11A  .ZIP\",\"or Win 3.0. From WilsonWinWare\"" } },
                { "655 lines lost their last character (first at line 2)",
                    "41 output lines longer than 255 bytes (first at line 4)", "this list looks like a FILES.BBS list (fbbsconv reads it): 104 of 104 entries fit that layout" } },
            { pcboard + "BEEHIVE_00-INDEX.TXT", 17, 17,
                { { 1, "\"README  .TXT\",\"\"" }, { 2, "\"BASIC   \",\"Basic Beehive file\"" },
                    { 17, "\"ZSUS    \",\"Z3COM and Z3 Help Syste\"" } },
                { "16 lines lost their last character (first at line 2)", "this list looks like a PCBoard DIR list (lstconv reads it): 1 of 17 entries fit that layout" } },
            { pcboard + "BEEHIVE_MYZ80_00-INDEX.TXT", 2, 2,
                { { 2,
                    "\"Z-FOR-AT.ARK\",\"A Primer On Using Z-System Software OAT-Class Machines Under "
                    "MYZ8\"" } },
                { "12 lines lost their last character (first at line 1)",
                    "1 output lines longer than 255 bytes (first at line 1)", "this list looks like a PCBoard DIR list (lstconv reads it): 2 of 2 entries fit that layout" } },
            { pcboard + "BEEHIVE_ZSUS_00-INDEX.TXT", 19, 19,
                { { 2, "\"Z3COM-2 .LBR\",\"\"" }, // the ditto mark was the last character
                    { 19, "\"ZSUS010 .LBR\",\"Zsystem Users Group Volume 1\"" } },
                { "23 lines lost their last character (first at line 1)", "this list looks like a PCBoard DIR list (lstconv reads it): 19 of 19 entries fit that layout" } },
            { pcboard + "CPM_MISC_00-INDEX.TXT", 20, 20,
                { { 1, "\"APL-Z   .ARK\",\"B 870823 An APL interpreter for Z80 CP/\"" },
                    { 7, "\"FINANCE \",\"\"" },
                    { 20, "\"X-10    .LBR\",\"B 17280 870124 X-10 wireless controlleinterfac\"" } },
                { "25 lines lost their last character (first at line 1)", "this list looks like a PCBoard DIR list (lstconv reads it): 19 of 20 entries fit that layout" } },
            { pcboard + "EMULATOR_UNIX_Z80PACK_CPMSIM_SRCSIM_00-INDEX.TXT", 6, 6,
                { { 1, "\"IOSIM   .C  \",\"\"" }, { 2, "\"LNSRC   \",\"\"" } }, {} },
            { pcboard + "ENTERPRS_C128_B2UTIL_00-INDEX.TXT", 4, 4,
                { { 1, "\"1-128   \",\"16,189 03/24/93 | C=128 File Copie\"" } },
                { "4 lines lost their last character (first at line 1)" } },
            { pcboard + "JSAGE_00-INDEX.TXT", 2, 2,
                { { 1,
                      "\"ZNODE3  \",\"The files in this volume are most of thcontents of the Newton Centre" },
                    { 2, "\"ZSUS    \",\"Z-System Software-Update-Service File\"" } },
                { "8 lines lost their last character (first at line 1)",
                    "1 output lines longer than 255 bytes (first at line 1)", "this list looks like a PCBoard DIR list (lstconv reads it): 0 of 2 entries fit that layout" } },
            { pcboard + "KILDALL_00-INDEX.TXT", 3, 3, { { 1, "\"GARYMEM1\",\"\"" } }, {} },
        } };
    expect_every_pcboard_list(layout);
    expect_the_recorded_runs(layout);
}

// This list starts its names in column 1, one to the left of the execnet layout, whose
// name field begins in column 2: each name field lacks the name's first character.
TEST(ConvertersOverTheCorpus, NetconvGivesTheRecordedLinesOfItsList)
{
    expect_the_recorded_runs({ "netconv", 1,
        { { execnet_list, 255, 255,
            { { 1,
                  "\"LINE14B .ZIP\",\"{THP}'s One Liners Door v1.4b (3-25-92) Door designed to load in "
                  "login" },
                { 255,
                    "\"W19G    .ZIP\",\"MECHWARS v1.9G : Released 12/07/93.  Bug fix upgrade with no missing "
                    "files! * Supports most BBS types. * Fossil and non-standard IRQ support. * Multitasker "
                    "aware.\"" } },
            { "89 output lines longer than 255 bytes (first at line 5)",
                "255 names starting in column 1 lost their first character (first at line 1)",
                "this list looks like a FILES.BBS list (fbbsconv reads it): 255 of 255 entries fit that layout" } } } });
}

namespace {

// fbbsconv over one list of the corpus, run in the list's folder so that its warnings
// name the list as it stands there.
RunResult fbbsconv_run(fs::path const& list, fs::path const& output)
{
    RunOptions options;
    options.program = tool_path("fbbsconv");
    options.directory = list.parent_path();
    options.arguments = { list.filename().string(), output.string() };
    return run_program(options);
}

// Output lines end in CR LF, the last one too.
std::vector<std::string> entry_lines(std::string const& output)
{
    std::vector<std::string> lines = output_lines(output);
    EXPECT_EQ(lines.back(), "");
    lines.pop_back();
    return lines;
}

}

TEST(ConvertersOverTheCorpus, FbbsconvGivesOneLinePerListedFileAndTellsWhatItLost)
{
    auto corpus = corpus_directory();
    if (!corpus)
        GTEST_SKIP() << "the shared corpus (../shared/corpus) is not here";
    struct Row {
        std::string list;
        std::size_t entries;
        std::vector<std::string> warnings; // after "fbbsconv: warning: LIST: "
    };
    Row const rows[] = {
        { "ansi-bbs_files_bbs-aminet_amiga_cdrom-walnut_creek.bbs", 72,
            {} },
        { "ansi-bbs_files_bbs-aminet_cd_10-1996.bbs", 22,
            { "11 names longer than 8.3 kept whole (first at line 3)" } },
        { "ansi-bbs_files_bbs-expanding_your_bbs-david_wolfe-1995.bbs", 255,
            { "89 output lines longer than 255 bytes (first at line 5)" } },
        { "ansi-bbs_files_bbs-gus_archive-toastednet_org.bbs", 48,
            { "4 output lines longer than 255 bytes (first at line 3)" } },
        { "ansi-bbs_files_bbs-night_owl_7-1992.bbs", 104,
            { "47 output lines longer than 255 bytes (first at line 4)" } },
        // The heading line "Windows  Clip Art ..." is an entry line like any other.
        { "ansi-bbs_files_bbs-unknown1.bbs", 71,
            { "3 output lines longer than 255 bytes (first at line 49)" } },
        { "walnut-cpm_BEEHIVE_MYZ80_FILES.BBS", 2,
            { "1 lines longer than 255 bytes (first at line 6)",
                "1 output lines longer than 255 bytes (first at line 1)" } },
        { "walnut-cpm_BEEHIVE_MYZ80_WILDCAT.TXT", 2,
            { "1 lines longer than 255 bytes (first at line 1)",
                "1 output lines longer than 255 bytes (first at line 1)" } },
        { "walnut-cpm_CPM_MISC_FILES.BBS", 19, {} },
        { "walnut-cpm_CPM_MISC_WILDCAT.TXT", 19, {} },
    };
    std::size_t rows_seen = 0;
    for (auto const& entry : fs::directory_iterator(*corpus / "bbs-other"))
        rows_seen += std::count_if(std::begin(rows), std::end(rows),
            [&](Row const& row) { return row.list == entry.path().filename().string(); });
    EXPECT_EQ(rows_seen, std::size(rows)) << "every list of bbs-other has its row, and no other";

    for (auto const& row : rows) {
        SCOPED_TRACE(row.list);
        ScratchDir scratch;
        RunResult result = fbbsconv_run(*corpus / "bbs-other" / row.list, scratch / "out.txt");
        ASSERT_EQ(result.status, 0) << result.errors;
        std::string warnings;
        for (auto const& warning : row.warnings)
            warnings += "fbbsconv: warning: " + row.list + ": " + warning + "\n";
        EXPECT_EQ(result.errors, warnings);
        auto lines = entry_lines(read_file(scratch / "out.txt"));
        EXPECT_EQ(lines.size(), row.entries);
        for (auto const& line : lines)
            EXPECT_TRUE(line.size() >= 6 && line.starts_with('"') && line.ends_with('"')
                && line.find("\",\"") != std::string::npos)
                << line;
    }
}

// The FILES.BBS list of a CD-ROM folder and the PCBoard list of the same folder name the
// same files: fbbsconv gives the name fields lstconv gives.
TEST(ConvertersOverTheCorpus, FbbsconvGivesTheNameFieldsOfLstconvForTheSameFolder)
{
    auto corpus = corpus_directory();
    if (!corpus)
        GTEST_SKIP() << "the shared corpus (../shared/corpus) is not here";
    ScratchDir scratch;
    RunResult files_bbs
        = fbbsconv_run(*corpus / "bbs-other" / "walnut-cpm_CPM_MISC_FILES.BBS", scratch / "fbbs.txt");
    ASSERT_EQ(files_bbs.status, 0) << files_bbs.errors;
    RunOptions options;
    options.program = tool_path("lstconv");
    options.directory = scratch.path();
    options.arguments
        = { (*corpus / "pcboard-dir" / "walnut-cpm_CPM_MISC_00-INDEX.TXT").string(), "pcb.txt" };
    ASSERT_EQ(run_program(options).status, 0);

    auto name_fields = [](std::vector<std::string> const& lines) {
        std::vector<std::string> names;
        for (auto const& line : lines)
            if (line.starts_with('"')) // lstconv writes its <DIR> entry without a name
                names.push_back(line.substr(0, 14));
        return names;
    };
    auto pcboard = name_fields(output_lines(read_file(scratch / "pcb.txt")));
    auto listed = name_fields(entry_lines(read_file(scratch / "fbbs.txt")));
    EXPECT_EQ(pcboard.size(), 19u);
    EXPECT_EQ(listed, pcboard);
}

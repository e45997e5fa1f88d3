// The file-list converters over the real lists of the shared corpus that follow their
// layouts: one output line per listed file, each opening with the name field the column
// rules give; the PCBoard converters end their run in a lone double quote, fbbsconv ends
// each line and tells what it dropped or cut.
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"
#include "tests/support/text_lines.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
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

std::string padded(std::string text, std::size_t width)
{
    text.resize(std::max(width, text.size()), ' ');
    return text;
}

// The name of a listed file: the first word of its line.
std::string first_word(std::string const& line) { return line.substr(0, line.find(' ')); }

// What a listed file's output line opens with, from its input line.
using Opening = std::function<std::string(std::string const& line)>;

// What a run lost of a list, as its warnings say after "tool: warning: LIST: ", one a
// line; a list without an entry loses nothing.
using Losses = std::map<std::string, std::vector<std::string>>;

struct Layout {
    std::string tool;
    std::vector<std::string> lists; // relative to the corpus; none: the PCBoard lists
    Opening opening;
    Losses losses;
};

std::vector<std::string> pcboard_lists(fs::path const& corpus)
{
    std::vector<std::string> lists;
    for (auto const& entry : fs::directory_iterator(corpus / "pcboard-dir"))
        lists.push_back(entry.path().lexically_relative(corpus).string());
    // PCBoard continuation lines, though its descriptions start in column 20.
    lists.push_back("bbs-other/ansi-bbs_files_bbs-night_owl_7-1992.bbs");
    std::sort(lists.begin(), lists.end());
    return lists;
}

void expect_one_line_per_listed_file(Layout const& layout)
{
    auto corpus = corpus_directory();
    if (!corpus)
        GTEST_SKIP() << "the shared corpus (../shared/corpus) is not here";
    auto lists = layout.lists.empty() ? pcboard_lists(*corpus) : layout.lists;
    for (auto const& list : lists) {
        SCOPED_TRACE(list);
        fs::path file = *corpus / list;
        ASSERT_TRUE(fs::exists(file));
        ScratchDir scratch;
        RunOptions options;
        options.program = tool_path(layout.tool);
        options.directory = scratch.path();
        options.arguments = { file.string(), "out.txt" };
        RunResult result = run_program(options);
        ASSERT_EQ(result.status, 0) << result.errors;
        std::string warnings;
        if (auto lost = layout.losses.find(list); lost != layout.losses.end())
            for (auto const& kind : lost->second)
                warnings += layout.tool + ": warning: " + file.string() + ": " + kind + "\n";
        EXPECT_EQ(result.errors, warnings);

        // In every layout here a listed file is a line that does not begin with a blank.
        std::vector<std::string> names;
        std::vector<std::string> openings;
        for (auto const& line : text_lines(read_file(file)))
            if (!line.empty() && line[0] != ' ') {
                names.push_back(first_word(line));
                openings.push_back(layout.opening(line));
            }
        std::string output = read_file(scratch / "out.txt");
        ASSERT_TRUE(output.ends_with('"'));
        auto written = output_lines(output);
        ASSERT_EQ(written.size(), names.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            SCOPED_TRACE(names[i]);
            EXPECT_TRUE(written[i].starts_with(openings[i])) << written[i];
        }
    }
}

// The extension is the dot and the next three columns, so blanks after a short one
// belong to it.
std::string dotted_field(std::string const& root, std::string const& name)
{
    return std::string("\"").append(padded(root, 8)).append(padded(name.substr(name.find('.'), 4), 4)).append("\",\"");
}

// True when columns 24 to 31 hold a date such as 03-24-93.
bool dated(std::string const& line)
{
    if (line.size() < 31)
        return false;
    for (std::size_t at = 23; at < 31; ++at) {
        char c = line[at];
        bool separator_place = at == 25 || at == 28;
        if (separator_place ? c != '-' && c != '/' : c < '0' || c > '9')
            return false;
    }
    return true;
}

std::string lstconv_opening(std::string const& line)
{
    std::string name = first_word(line);
    auto dot = name.find('.');
    if (dot != std::string::npos)
        return dotted_field(name.substr(0, dot), name);
    // A dated name without an extension gets the name a directory listing gives it; any
    // other line without a dot in the name columns is taken for continuation text: its
    // line opens with the blank before the text from column 34, and the name is lost.
    return dated(line) ? std::string("\"").append(padded(line.substr(0, 8), 8)).append(".   \",\"")
                       : std::string(" ");
}

std::string brentcnv_opening(std::string const& line)
{
    std::string name = first_word(line);
    auto dot = name.find('.');
    return dot == std::string::npos ? std::string("\"").append(padded(name, 8)).append("\",\"")
                                    : dotted_field(name.substr(0, dot), name);
}

// This list starts its names in column 1, one to the left of the execnet layout, whose
// name field begins in column 2: each name field lacks the name's first character.
std::string netconv_opening(std::string const& line)
{
    std::string name = first_word(line);
    return dotted_field(name.substr(1, name.find('.') - 1), name);
}

std::string const execnet_list = "bbs-other/ansi-bbs_files_bbs-expanding_your_bbs-david_wolfe-1995.bbs";

std::string const pcboard = "pcboard-dir/walnut-cpm_";
std::string const night_owl = "bbs-other/ansi-bbs_files_bbs-night_owl_7-1992.bbs";

}

// Directory entries (<DIR>, no date) lose their names; entries whose joined
// continuations pass 255 bytes would be cut by a reader of list text.
TEST(ConvertersOverTheCorpus, LstconvGivesOneLinePerListedFile)
{
    expect_one_line_per_listed_file({ "lstconv", {}, lstconv_opening,
        {
            { pcboard + "BEEHIVE_00-INDEX.TXT", { "16 lines kept as text without a name (first at line 2)" } },
            { pcboard + "BEEHIVE_MYZ80_00-INDEX.TXT", { "1 output lines longer than 255 bytes (first at line 1)" } },
            { pcboard + "CPM_MISC_00-INDEX.TXT", { "1 lines kept as text without a name (first at line 9)" } },
            { pcboard + "JSAGE_00-INDEX.TXT",
                { "2 lines kept as text without a name (first at line 1)",
                    "1 output lines longer than 255 bytes (first at line 1)" } },
            { night_owl, { "43 output lines longer than 255 bytes (first at line 4)" } },
        } });
}

// PCBoard lists are no Brentwood lists: their last column holds text, which is lost.
TEST(ConvertersOverTheCorpus, BrentcnvGivesOneLinePerListedFile)
{
    expect_one_line_per_listed_file({ "brentcnv", {}, brentcnv_opening,
        {
            { pcboard + "BEEHIVE_00-INDEX.TXT", { "16 lines lost their last character (first at line 2)" } },
            { pcboard + "BEEHIVE_MYZ80_00-INDEX.TXT",
                { "12 lines lost their last character (first at line 1)",
                    "1 output lines longer than 255 bytes (first at line 1)" } },
            { pcboard + "BEEHIVE_ZSUS_00-INDEX.TXT", { "23 lines lost their last character (first at line 1)" } },
            { pcboard + "CPM_MISC_00-INDEX.TXT", { "25 lines lost their last character (first at line 1)" } },
            { pcboard + "ENTERPRS_C128_B2UTIL_00-INDEX.TXT",
                { "4 lines lost their last character (first at line 1)" } },
            { pcboard + "JSAGE_00-INDEX.TXT",
                { "8 lines lost their last character (first at line 1)",
                    "1 output lines longer than 255 bytes (first at line 1)" } },
            { night_owl,
                { "655 lines lost their last character (first at line 2)",
                    "41 output lines longer than 255 bytes (first at line 4)" } },
        } });
}

TEST(ConvertersOverTheCorpus, NetconvGivesOneLinePerListedFile)
{
    expect_one_line_per_listed_file({ "netconv", { execnet_list }, netconv_opening,
        { { execnet_list,
            { "89 output lines longer than 255 bytes (first at line 5)",
                "255 names starting in column 1 lost their first character (first at line 1)" } } } });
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
        { "ansi-bbs_files_bbs-aminet_amiga_cdrom-walnut_creek.bbs", 72, { "5 headings dropped (first at line 6)" } },
        { "ansi-bbs_files_bbs-aminet_cd_10-1996.bbs", 22, { "11 names longer than 8.3 kept whole (first at line 3)" } },
        { "ansi-bbs_files_bbs-expanding_your_bbs-david_wolfe-1995.bbs", 255,
            { "89 output lines longer than 255 bytes (first at line 5)" } },
        { "ansi-bbs_files_bbs-gus_archive-toastednet_org.bbs", 48,
            { "4 output lines longer than 255 bytes (first at line 3)" } },
        { "ansi-bbs_files_bbs-night_owl_7-1992.bbs", 104, { "47 output lines longer than 255 bytes (first at line 4)" } },
        // The heading line "Windows  Clip Art ..." is an entry line like any other.
        { "ansi-bbs_files_bbs-unknown1.bbs", 71, { "3 output lines longer than 255 bytes (first at line 49)" } },
        { "walnut-cpm_BEEHIVE_MYZ80_FILES.BBS", 2,
            { "1 lines longer than 255 bytes (first at line 6)", "5 headings dropped (first at line 1)",
                "1 output lines longer than 255 bytes (first at line 1)" } },
        { "walnut-cpm_BEEHIVE_MYZ80_WILDCAT.TXT", 2,
            { "1 lines longer than 255 bytes (first at line 1)", "1 output lines longer than 255 bytes (first at line 1)" } },
        { "walnut-cpm_CPM_MISC_FILES.BBS", 19, { "5 headings dropped (first at line 1)" } },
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
    RunResult files_bbs = fbbsconv_run(*corpus / "bbs-other" / "walnut-cpm_CPM_MISC_FILES.BBS", scratch / "fbbs.txt");
    ASSERT_EQ(files_bbs.status, 0) << files_bbs.errors;
    RunOptions options;
    options.program = tool_path("lstconv");
    options.directory = scratch.path();
    options.arguments = { (*corpus / "pcboard-dir" / "walnut-cpm_CPM_MISC_00-INDEX.TXT").string(), "pcb.txt" };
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

// sealline and padcols over the real file lists and directory listings of the shared
// corpus, whatever their line ends, Ctrl-Z, overlong lines or CP437 bytes. What each
// file gives was counted once against the file and is recorded here: its lines, how many
// of them sealline gives a closing quote, and the one line past 255 bytes where a file
// has one. Each line comes out once, in order, as the filter's job says: kept whole,
// with a quote added or with the two fields appended.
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

std::string crlf_lines(std::vector<std::string> const& lines)
{
    std::string text;
    for (auto const& line : lines)
        text += line + "\r\n";
    return text;
}

std::vector<fs::path> corpus_files(fs::path const& corpus)
{
    std::vector<fs::path> files;
    for (auto const& entry : fs::recursive_directory_iterator(corpus))
        if (entry.is_regular_file() && entry.path().extension() != ".md"
            && entry.path().filename() != ".gitattributes")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// One file of the corpus, as counted against it.
struct Counted {
    std::string_view file; // relative to the corpus
    std::size_t lines; // up to a Ctrl-Z
    std::size_t closed; // lines sealline gives a closing quote
    std::size_t long_line; // the number of the line past 255 bytes; 0: none
};
constexpr Counted counted_files[] = {
    { "bbs-other/ansi-bbs_files_bbs-aminet_amiga_cdrom-walnut_creek.bbs", 82, 82, 0 },
    { "bbs-other/ansi-bbs_files_bbs-aminet_cd_10-1996.bbs", 22, 22, 0 },
    { "bbs-other/ansi-bbs_files_bbs-expanding_your_bbs-david_wolfe-1995.bbs", 1246, 1244, 0 },
    { "bbs-other/ansi-bbs_files_bbs-gus_archive-toastednet_org.bbs", 181, 181, 0 },
    { "bbs-other/ansi-bbs_files_bbs-night_owl_7-1992.bbs", 667, 665, 0 },
    { "bbs-other/ansi-bbs_files_bbs-unknown1.bbs", 181, 181, 0 },
    // The 422-byte line keeps its first 255 bytes, which end in no quote.
    { "bbs-other/walnut-cpm_BEEHIVE_MYZ80_FILES.BBS", 7, 6, 6 },
    { "bbs-other/walnut-cpm_BEEHIVE_MYZ80_WILDCAT.TXT", 2, 1, 1 },
    { "bbs-other/walnut-cpm_CPM_MISC_FILES.BBS", 24, 24, 0 },
    { "bbs-other/walnut-cpm_CPM_MISC_WILDCAT.TXT", 19, 19, 0 },
    { "dos-dir/black_art_3d_cd_dir.txt", 2207, 2207, 0 }, // LF line ends
    { "dos-dir/futura-club-raima_DIR.TXT", 36, 36, 0 },
    { "dos-dir/qbasic-with-papa_DIR.TXT", 162, 162, 0 },
    { "pcboard-dir/walnut-cpm_BEEHIVE_00-INDEX.TXT", 17, 17, 0 },
    { "pcboard-dir/walnut-cpm_BEEHIVE_MYZ80_00-INDEX.TXT", 12, 12, 0 },
    { "pcboard-dir/walnut-cpm_BEEHIVE_ZSUS_00-INDEX.TXT", 23, 10, 0 }, // 13 ditto marks
    { "pcboard-dir/walnut-cpm_CPM_MISC_00-INDEX.TXT", 29, 28, 0 },
    { "pcboard-dir/walnut-cpm_EMULATOR_UNIX_Z80PACK_CPMSIM_SRCSIM_00-INDEX.TXT", 6, 6, 0 },
    { "pcboard-dir/walnut-cpm_ENTERPRS_C128_B2UTIL_00-INDEX.TXT", 4, 4, 0 },
    { "pcboard-dir/walnut-cpm_JSAGE_00-INDEX.TXT", 8, 8, 0 },
    { "pcboard-dir/walnut-cpm_KILDALL_00-INDEX.TXT", 3, 3, 0 },
};

Counted const* counted(std::string const& file)
{
    for (auto const& row : counted_files)
        if (row.file == file)
            return &row;
    return nullptr;
}

// What a run over the file tells it lost: the line past 255 bytes, as two warnings.
std::string warnings(
    std::string const& tool, fs::path const& file, Counted const& row, std::string const& kind)
{
    if (row.long_line == 0)
        return "";
    std::string place = " (first at line " + std::to_string(row.long_line) + ")\n";
    std::string start = tool + ": warning: " + file.string() + ": 1 ";
    return start + "lines longer than 255 bytes" + place + start + kind + place;
}

// job: what the filter makes of a line as read (its first 255 bytes); changed: how many
// lines of a file the filter changes, from its row.
template<typename Job, typename Changed>
void expect_filter_over_corpus(
    std::string const& tool, Job job, std::string const& loss_kind, Changed changed)
{
    auto corpus = corpus_directory();
    if (!corpus)
        GTEST_SKIP() << "the shared corpus (../shared/corpus) is not here";
    auto files = corpus_files(*corpus);
    ASSERT_EQ(files.size(), std::size(counted_files)) << "every file of the corpus has its row, and no other";
    for (auto const& file : files) {
        std::string name = file.lexically_relative(*corpus).string();
        SCOPED_TRACE(name);
        Counted const* row = counted(name);
        ASSERT_NE(row, nullptr) << "no row for this file";
        ScratchDir scratch;
        RunOptions options;
        options.program = tool_path(tool);
        options.directory = scratch.path();
        options.arguments = { file.string(), "out.txt" };
        RunResult result = run_program(options);
        ASSERT_EQ(result.status, 0) << result.errors;
        EXPECT_EQ(result.errors, warnings(tool, file, *row, loss_kind));
        auto lines = text_lines(read_file(file));
        ASSERT_EQ(lines.size(), row->lines);
        std::vector<std::string> expected;
        for (auto const& line : lines)
            expected.push_back(job(line));
        std::string output = read_file(scratch / "out.txt");
        EXPECT_EQ(first_difference(crlf_lines(expected), output), "");
        std::size_t changes = 0;
        std::size_t start = 0;
        for (auto const& line : lines) {
            std::size_t end = output.find("\r\n", start);
            ASSERT_NE(end, std::string::npos);
            changes += output.compare(start, end - start, line) != 0 ? 1 : 0;
            start = end + 2;
        }
        EXPECT_EQ(changes, changed(*row));
    }
}

}

TEST(FiltersOverTheCorpus, SeallineClosesEveryOpenLine)
{
    expect_filter_over_corpus(
        "sealline",
        [](std::string const& line) {
            return line.ends_with('"') || line.size() == 255 ? line : line + "\"";
        },
        "lines of 255 bytes left without a closing quote", [](Counted const& row) { return row.closed; });
}

TEST(FiltersOverTheCorpus, PadcolsPadsEveryLine)
{
    expect_filter_over_corpus(
        "padcols", [](std::string const& line) { return (line + ",\"\",\"\"").substr(0, 255); },
        "lines cut to 255 bytes by the appended fields",
        // The line past 255 bytes is as full as it was read.
        [](Counted const& row) { return row.lines - (row.long_line == 0 ? 0 : 1); });
}

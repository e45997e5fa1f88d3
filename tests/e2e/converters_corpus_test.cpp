// The three file-list converters over the real lists of the shared corpus that follow
// their layouts: one output line per listed file, each opening with the name field the
// column rules give, and the run ending in a lone double quote.
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"
#include "tests/support/text_lines.h"

#include <algorithm>
#include <filesystem>
#include <functional>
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

// What a listed file's output line opens with; empty when the line is not checked.
using Opening = std::function<std::string(std::string const& name)>;

struct Layout {
    std::string tool;
    std::vector<std::string> lists; // relative to the corpus; none: the PCBoard lists
    Opening opening;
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
        EXPECT_EQ(result.errors, "");

        // In every layout here a listed file is a line that does not begin with a blank.
        std::vector<std::string> names;
        for (auto const& line : text_lines(read_file(file)))
            if (!line.empty() && line[0] != ' ')
                names.push_back(first_word(line));
        std::string output = read_file(scratch / "out.txt");
        ASSERT_TRUE(output.ends_with('"'));
        auto written = output_lines(output);
        ASSERT_EQ(written.size(), names.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            SCOPED_TRACE(names[i]);
            std::string opening = layout.opening(names[i]);
            EXPECT_TRUE(written[i].starts_with(opening)) << written[i];
        }
    }
}

// The extension is the dot and the next three columns, so blanks after a short one
// belong to it.
std::string dotted_field(std::string const& root, std::string const& name)
{
    return "\"" + padded(root, 8) + padded(name.substr(name.find('.'), 4), 4) + "\",\"";
}

std::string lstconv_opening(std::string const& name)
{
    auto dot = name.find('.');
    // A name without a dot in the name columns is taken for continuation text: its line
    // opens with the blank before the text from column 34, and the name is lost.
    return dot == std::string::npos ? std::string(" ") : dotted_field(name.substr(0, dot), name);
}

std::string brentcnv_opening(std::string const& name)
{
    auto dot = name.find('.');
    return dot == std::string::npos ? "\"" + padded(name, 8) + "\",\""
                                    : dotted_field(name.substr(0, dot), name);
}

// This list starts its names in column 1, one to the left of the execnet layout, whose
// name field begins in column 2: each name field lacks the name's first character.
std::string netconv_opening(std::string const& name)
{
    return dotted_field(name.substr(1, name.find('.') - 1), name);
}

std::string const execnet_list = "bbs-other/ansi-bbs_files_bbs-expanding_your_bbs-david_wolfe-1995.bbs";

}

TEST(ConvertersOverTheCorpus, LstconvGivesOneLinePerListedFile)
{
    expect_one_line_per_listed_file({ "lstconv", {}, lstconv_opening });
}

TEST(ConvertersOverTheCorpus, BrentcnvGivesOneLinePerListedFile)
{
    expect_one_line_per_listed_file({ "brentcnv", {}, brentcnv_opening });
}

TEST(ConvertersOverTheCorpus, NetconvGivesOneLinePerListedFile)
{
    expect_one_line_per_listed_file({ "netconv", { execnet_list }, netconv_opening });
}

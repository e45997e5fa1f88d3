// sealline and padcols over the real file lists and directory listings of the shared
// corpus: every line comes out once, rewritten by its rule, whatever the list's line
// ends, Ctrl-Z, overlong lines or CP437 bytes.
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

// The warning of one kind of loss over lines numbered from 1; empty when none.
std::string warning(std::string const& tool, fs::path const& file, std::vector<std::size_t> const& lines,
    std::string const& kind)
{
    if (lines.empty())
        return "";
    return tool + ": warning: " + file.string() + ": " + std::to_string(lines.size()) + " " + kind
        + " (first at line " + std::to_string(lines.front()) + ")\n";
}

// loses: whether the rule loses part of a line as read (its first 255 bytes).
template<typename Rule, typename Loses>
void expect_filter_over_corpus(std::string const& tool, Rule rule, std::string const& loss_kind, Loses loses)
{
    auto corpus = corpus_directory();
    if (!corpus)
        GTEST_SKIP() << "the shared corpus (../shared/corpus) is not here";
    auto files = corpus_files(*corpus);
    ASSERT_FALSE(files.empty());
    for (auto const& file : files) {
        SCOPED_TRACE(file.filename().string());
        ScratchDir scratch;
        RunOptions options;
        options.program = tool_path(tool);
        options.directory = scratch.path();
        options.arguments = { file.string(), "out.txt" };
        RunResult result = run_program(options);
        ASSERT_EQ(result.status, 0) << result.errors;
        std::vector<std::string> expected;
        std::vector<std::size_t> lost;
        for (auto const& line : text_lines(read_file(file))) {
            expected.push_back(rule(line));
            if (loses(line))
                lost.push_back(expected.size());
        }
        EXPECT_EQ(result.errors,
            warning(tool, file, long_line_numbers(read_file(file)), "lines longer than 255 bytes")
                + warning(tool, file, lost, loss_kind));
        EXPECT_EQ(first_difference(crlf_lines(expected), read_file(scratch / "out.txt")), "");
    }
}

}

TEST(FiltersOverTheCorpus, SeallineClosesEveryOpenLine)
{
    expect_filter_over_corpus(
        "sealline",
        [](std::string const& line) { return line.ends_with('"') || line.size() == 255 ? line : line + "\""; },
        "lines of 255 bytes left without a closing quote",
        [](std::string const& line) { return line.size() == 255 && !line.ends_with('"'); });
}

TEST(FiltersOverTheCorpus, PadcolsPadsEveryLine)
{
    expect_filter_over_corpus(
        "padcols", [](std::string const& line) { return (line + ",\"\",\"\"").substr(0, 255); },
        "lines cut to 255 bytes by the appended fields", [](std::string const& line) { return line.size() > 249; });
}

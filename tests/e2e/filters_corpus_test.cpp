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

template<typename Rule>
void expect_filter_over_corpus(std::string const& tool, Rule rule)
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
        EXPECT_EQ(result.errors, "");
        std::vector<std::string> expected;
        for (auto const& line : text_lines(read_file(file)))
            expected.push_back(rule(line));
        EXPECT_EQ(first_difference(crlf_lines(expected), read_file(scratch / "out.txt")), "");
    }
}

}

TEST(FiltersOverTheCorpus, SeallineClosesEveryOpenLine)
{
    expect_filter_over_corpus("sealline", [](std::string const& line) {
        return line.ends_with('"') || line.size() == 255 ? line : line + "\"";
    });
}

TEST(FiltersOverTheCorpus, PadcolsPadsEveryLine)
{
    expect_filter_over_corpus(
        "padcols", [](std::string const& line) { return (line + ",\"\",\"\"").substr(0, 255); });
}

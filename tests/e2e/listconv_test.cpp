// listconv beside the converters: on every list of the shared corpus and every input of
// the converters' fixture cases, listconv --layout gives byte for byte the output,
// warnings and status of that layout's converter, and listconv without it gives those
// of the converter of the layout it names on its console line, or refuses the list
// and creates nothing. Every corpus list is told as the layout of its folder.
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

struct Converter {
    std::string tool;
    std::string layout; // listconv's name of it
    std::string console; // how listconv's console line names it
};

std::vector<Converter> const converters = {
    { "lstconv", "pcboard", "PCBoard DIR list, read as LSTCONV" },
    { "netconv", "execnet", "execnet list, read as NETCONV" },
    { "brentcnv", "brentwood", "Brentwood list, read as BRENTCNV" },
    { "fbbsconv", "files-bbs", "FILES.BBS list, read as FBBSCONV" },
};

struct Run {
    RunResult result;
    std::string output; // the file written; "(none)" when there is none
};

Run run_on(std::string const& tool, std::vector<std::string> arguments, fs::path const& list)
{
    ScratchDir scratch;
    fs::copy_file(list, scratch / "in.txt");
    arguments.push_back("in.txt");
    arguments.push_back("out.txt");
    RunOptions options;
    options.program = tool_path(tool);
    options.arguments = arguments;
    options.directory = scratch.path();
    Run run { run_program(options), "(none)" };
    if (fs::exists(scratch / "out.txt"))
        run.output = read_file(scratch / "out.txt");
    return run;
}

// The converter's warnings as listconv writes them.
std::string as_listconv(std::string errors, std::string const& tool)
{
    std::string from = tool + ": ";
    for (std::size_t at = 0; (at = errors.find(from, at)) != std::string::npos; at += 10)
        if (at == 0 || errors[at - 1] == '\n')
            errors.replace(at, from.size(), "listconv: ");
    return errors;
}

void expect_the_same(Run const& listconv, Run const& converter, Converter const& which)
{
    EXPECT_EQ(listconv.result.status, converter.result.status);
    EXPECT_EQ(listconv.output, converter.output);
    EXPECT_EQ(listconv.result.errors, as_listconv(converter.result.errors, which.tool));
}

// Both ways of running listconv against the converters, on one list.
void compare_on(fs::path const& list, std::optional<std::string> folder_layout)
{
    SCOPED_TRACE(list.string());
    for (auto const& converter : converters) {
        SCOPED_TRACE(converter.tool);
        Run forced = run_on("listconv", { "--layout", converter.layout }, list);
        expect_the_same(forced, run_on(converter.tool, {}, list), converter);
    }
    Run detected = run_on("listconv", {}, list);
    bool converted = false;
    for (auto const& converter : converters) {
        if (detected.result.output.find(converter.console) == std::string::npos)
            continue;
        converted = true;
        EXPECT_EQ(detected.result.output.find("LISTCONV: " + converter.console), 0u) << detected.result.output;
        Run own = run_on(converter.tool, {}, list);
        Converter quiet = converter;
        // Told its layout, listconv has no other layout to warn of.
        std::string errors = own.result.errors;
        std::size_t other = errors.find(": this list looks like ");
        if (other != std::string::npos)
            errors.erase(errors.rfind('\n', other) + 1, errors.find('\n', other) - errors.rfind('\n', other));
        own.result.errors = errors;
        expect_the_same(detected, own, quiet);
        if (folder_layout) {
            EXPECT_EQ(converter.layout, *folder_layout);
        }
    }
    if (!converted) {
        EXPECT_EQ(detected.result.status, 1) << detected.result.output;
        EXPECT_EQ(detected.output, "(none)");
        EXPECT_TRUE(detected.result.errors.starts_with("listconv: cannot convert in.txt: ")) << detected.result.errors;
        if (folder_layout) {
            EXPECT_EQ("dir-listing", *folder_layout) << detected.result.errors;
        }
    }
}

}

TEST(Listconv, GivesTheConvertersBytesOnEveryCorpusList)
{
    auto corpus = corpus_directory();
    if (!corpus)
        GTEST_SKIP() << "the shared corpus (../shared/corpus) is not here";
    std::map<std::string, std::string> const folder_layouts
        = { { "pcboard-dir", "pcboard" }, { "bbs-other", "files-bbs" }, { "dos-dir", "dir-listing" } };
    for (auto const& [folder, layout] : folder_layouts)
        for (auto const& entry : fs::directory_iterator(*corpus / folder))
            compare_on(entry.path(), layout);
}

TEST(Listconv, GivesTheConvertersBytesOnEveryConverterFixture)
{
    for (auto const& converter : converters) {
        fs::path cases = fs::path(SUITE_SOURCE_DIR) / "tests" / "e2e" / converter.tool;
        for (auto const& folder : fs::directory_iterator(cases)) {
            fs::path input = folder.path() / "in" / "in.txt";
            if (fs::is_regular_file(input))
                compare_on(input, std::nullopt);
        }
    }
}

// The suite's main job on the shipped example: diskette images built with mtools,
// labelrun, vollist, padcols, the database steps, slashfix, sealline, lstconv, recflip and
// tagmerge, end to end. Every file the flow writes must come out byte for byte as in
// examples/expected/, but the images (they hold the time they were made) and the
// database.
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>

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

}

TEST(Flow, ExampleWritesEveryFileAsExpected)
{
    for (auto tool : { "sqlite3", "mformat", "mcopy", "mdir" }) {
        ASSERT_EQ(std::system(("command -v " + std::string(tool) + " >/dev/null").c_str()), 0)
            << tool << " is missing: scripts/setup.sh installs it";
    }
    fs::path example = fs::path(SUITE_SOURCE_DIR) / "examples";
    ScratchDir scratch;
    fs::copy(example, scratch.path(), fs::copy_options::recursive);
    fs::remove_all(scratch / "expected");
    std::set<std::string> shipped = files_below(scratch.path());

    RunOptions options;
    options.program = "/usr/bin/env";
    options.arguments = { "PATH=" + std::string(SUITE_BIN_DIR) + ":/usr/local/bin:/usr/bin:/bin", "bash", "run-flow.sh" };
    options.directory = scratch.path();
    RunResult result = run_program(options);
    ASSERT_EQ(result.status, 0) << result.output << result.errors;
    EXPECT_EQ(result.errors, "");

    std::set<std::string> written;
    for (auto const& name : files_below(scratch.path())) {
        if (!shipped.contains(name) && !is_left_unchecked(name))
            written.insert(name);
    }
    std::set<std::string> expected = files_below(example / "expected");
    EXPECT_EQ(written, expected) << "the flow's files and those of examples/expected/";
    for (auto const& name : expected) {
        SCOPED_TRACE(name);
        if (written.contains(name)) {
            EXPECT_EQ(first_difference(read_file(example / "expected" / name), read_file(scratch / name)), "");
        }
    }
    EXPECT_NE(result.output.find("6 index records; 4 got a description and category from PCBFILES.LST; 2 are not in the list"),
        std::string::npos)
        << result.output;
    if (HasFailure())
        scratch.keep();
}

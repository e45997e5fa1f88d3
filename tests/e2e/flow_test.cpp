// The suite's main job on the shipped example: labelrun, vollist, padcols, the database
// steps, sealline, lstconv, recflip, tagmerge and slashfix, end to end. The merged index
// must come out byte for byte as expected.
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace suite_test;

TEST(Flow, ExampleGivesTheExpectedMergedIndex)
{
    ASSERT_EQ(std::system("command -v sqlite3 >/dev/null"), 0) << "sqlite3 is missing: scripts/setup.sh installs it";
    fs::path example = fs::path(SUITE_SOURCE_DIR) / "examples";
    ScratchDir scratch;
    fs::copy(example, scratch.path(), fs::copy_options::recursive);
    fs::remove_all(scratch / "expected");

    RunOptions options;
    options.program = "/usr/bin/env";
    options.arguments = { "PATH=" + std::string(SUITE_BIN_DIR) + ":/usr/local/bin:/usr/bin:/bin", "bash", "run-flow.sh" };
    options.directory = scratch.path();
    RunResult result = run_program(options);
    ASSERT_EQ(result.status, 0) << result.output << result.errors;
    EXPECT_EQ(result.errors, "");

    for (auto name : { "out.txt", "idx.seq", "bbs.seq", "dates.fixed" }) {
        SCOPED_TRACE(name);
        EXPECT_EQ(first_difference(read_file(example / "expected" / name), read_file(scratch / name)), "");
    }
    EXPECT_NE(result.output.find("Catalogues the files on a box of diskettes"), std::string::npos);
    if (HasFailure())
        scratch.keep();
}

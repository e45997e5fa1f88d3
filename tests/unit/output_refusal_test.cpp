/*
 * Checks that an output naming the same file as one of the inputs is found, whatever path leads to
 * it, and that the cause given names the input concerned. The comparison is about the file, not
 * its path or its contents.
 */
#include "common/cli/output_refusal.h"

#include "tests/support/scratch.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>

using namespace suite_test;
namespace fs = std::filesystem;

TEST(OutputRefusal, AnOutputThatIsAnInputUnderAnyNameIsRefused)
{
    ScratchDir scratch;
    write_file(scratch / "afil", "x");
    write_file(scratch / "other", "x"); // the same bytes, another file
    fs::create_symlink(scratch / "afil", scratch / "link");
    // A hard link is a name of its own that resolves to no other path, so comparing resolved paths
    // would miss it.
    fs::create_hard_link(scratch / "afil", scratch / "hard");
    std::string afil = (scratch / "afil").string();
    struct Row {
        std::string output;
        std::optional<std::string> cause;
    };
    Row const rows[] = {
        { afil, "it is the listing file " + afil },
        { (scratch / "." / "afil").string(), "it is the listing file " + afil },
        { (scratch / "link").string(), "it is the listing file " + afil },
        { (scratch / "hard").string(), "it is the listing file " + afil },
        { (scratch / "other").string(), std::nullopt },
        { (scratch / "new").string(), std::nullopt }, // not there yet: no file to lose
        { "", std::nullopt },                          // standard output: the other check
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.output);
        // The first input does not exist and must be passed over without stopping the search.
        EXPECT_EQ(common::output_onto_input(row.output, { { "missing" }, { afil, "listing" } }), row.cause);
    }
}

TEST(OutputRefusal, TheCauseShowsTheFirstInputItIsAndItsName)
{
    ScratchDir scratch;
    std::string name = (scratch / "in\nput").string();
    write_file(name, "x");
    // Both inputs match, and the first one decides the wording; it has no kind of its own, so it
    // is called "input". The newline in its name is shown as octal \012, which keeps the message
    // on one line.
    EXPECT_EQ(common::output_onto_input(name, { { name }, { name, "source" } }),
        "it is the input file '" + scratch.path().string() + "/in\\012put'");
}

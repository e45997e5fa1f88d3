#include "common/cli/shown_name.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace {

struct ShownCase {
    std::string_view name;
    std::string_view shown;
};

}

TEST(ShownName, AControlByteQuotesTheNameAndEscapesItInOctal)
{
    using namespace std::string_view_literals;
    ShownCase const cases[] = {
        { "bbs.seq", "bbs.seq" },
        { "it's a \\ name", "it's a \\ name" }, // no control byte: shown as it is
        { "no\nsuch", "'no\\012such'" },
        { "a\0b"sv, "'a\\000b'" },
        { "\x1f\x7f", "'\\037\\177'" },
        { "\x20~\x80\xff", "\x20~\x80\xff" }, // the bytes around the control range stay
        // Inside the quotes a quote and a backslash are escaped too, so the form is one name's.
        { "it's\t\\", "'it\\047s\\011\\134'" },
    };
    for (auto const& row : cases) {
        SCOPED_TRACE(std::string(row.name));
        EXPECT_EQ(common::shown_name(row.name), row.shown);
    }
}

TEST(ShownName, TheEmptyNameIsAStreamOrNoName)
{
    EXPECT_EQ(common::shown_input_name(""), "standard input");
    EXPECT_EQ(common::shown_output_name(""), "standard output");
    EXPECT_EQ(common::shown_typed_name(""), "\"\"");
    EXPECT_EQ(common::shown_input_name("a\rb"), "'a\\015b'");
    EXPECT_EQ(common::shown_typed_name("x"), "x");
}

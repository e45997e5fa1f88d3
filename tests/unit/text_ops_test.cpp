/*
 * Checks the helpers that join, cut, search, convert and split short text by calling them directly
 * on literal input. Results are bounded, not refused: text that outgrows its room loses its end,
 * and a start or count outside the text is clamped. Positions count from one, which leaves 0 free
 * to mean that nothing was found. The tests share no state, so they can run in any order.
 */
#include "common/formats/text_ops.h"

#include <gtest/gtest.h>
#include <string>

// 250 bytes leave room for five of the seven, so "gh" is dropped. A text already full loses even a
// single closing quote.
TEST(TextOps, JoinCutsAt255)
{
    std::string a(250, 'a');
    EXPECT_EQ(common::join(a, "bcdefgh").view(), a + "bcdef");
    EXPECT_EQ(common::join("ab", "cd").view(), "abcd");
    EXPECT_EQ(common::join(std::string(255, 'x'), "\"").view().size(), 255u);
}

TEST(TextOps, CutAndFindCountFromOne)
{
    struct Row {
        int start, count;
        std::string_view result;
    };
    // A start below one is moved to one without shortening the count: { -5, 1 } still gives "a".
    Row const rows[] = { { 1, 3, "abc" }, { 0, 2, "ab" }, { -5, 1, "a" }, { 4, 10, "de" }, { 6, 1, "" },
        { 2, -1, "" }, { 5, 1, "e" } };
    for (auto const& row : rows) {
        SCOPED_TRACE(std::to_string(row.start) + "," + std::to_string(row.count));
        EXPECT_EQ(common::cut("abcde", row.start, row.count), row.result);
    }
    EXPECT_EQ(common::find(',', "ab,c,"), 3);
    EXPECT_EQ(common::find(',', "abc"), 0);
    EXPECT_EQ(common::find(',', ""), 0);
}

TEST(TextOps, TextToNumberReadsTheWholeTextLiterally)
{
    struct Row {
        std::string_view text;
        bool ok;
        std::int32_t value;
    };
    // Decimal text is limited to 2147483647 on either side of zero, so -2147483648 is refused
    // although it fits the type. Hexadecimal text is taken as a 32-bit pattern: $FFFFFFFF gives
    // -1, and leading zeros do not count towards its length.
    Row const rows[] = {
        { "12", true, 12 },
        { "+7", true, 7 },
        { "007", true, 7 },
        { "-5", true, -5 },
        { "2147483647", true, 2147483647 },
        { "2147483648", false, 0 },
        { "-2147483648", false, 0 },
        { "99999999999999999999", false, 0 },
        { "$1F", true, 31 },
        { "$1f", true, 31 },
        { "-$1F", true, -31 },
        { "$FFFFFFFF", true, -1 },
        { "$0000000FFFFFFFF", true, -1 },
        { "$100000000", false, 0 },
        { "$", false, 0 },
        { "-", false, 0 },
        { "+", false, 0 },
        { "", false, 0 },
        { "12a", false, 0 },
        { " 12", false, 0 },
        { "$G", false, 0 },
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(std::string(row.text));
        // No row expects 99, so a success that stored nothing would show.
        std::int32_t value = 99;
        EXPECT_EQ(common::text_to_number(row.text, value), row.ok);
        if (row.ok) {
            EXPECT_EQ(value, row.value);
        }
    }
}

TEST(TextOps, NumberToTextAndBytesField)
{
    EXPECT_EQ(common::number_to_text(0).view(), "0");
    EXPECT_EQ(common::number_to_text(-2147483647 - 1).view(), "-2147483648");
    EXPECT_EQ(common::number_to_text(512).view(), "512");

    struct Row {
        std::string_view text;
        std::int32_t value;
    };
    // Leading spaces are skipped, but a trailing space or a tab makes the value 0, which cannot be
    // told from a real zero.
    Row const rows[] = { { "  1234", 1234 }, { "1234 ", 0 }, { "\"12\"", 0 }, { "-5", -5 }, { "", 0 },
        { "\t12", 0 }, { "   ", 0 } };
    for (auto const& row : rows) {
        SCOPED_TRACE(std::string(row.text));
        EXPECT_EQ(common::bytes_field_value(row.text), row.value);
    }
}

TEST(TextOps, ParseSplitsOffTheFrontField)
{
    std::string_view line = "a,b,c";
    common::FixedString<15> field;
    common::PARSE(field, line);
    EXPECT_EQ(field.view(), "a");
    EXPECT_EQ(line, "b,c");

    // Without a comma the field is emptied and the line stays whole, so a loop that waits for the
    // line to run out would never end.
    std::string_view no_comma = "abc";
    common::PARSE(field, no_comma);
    EXPECT_EQ(field.view(), "");
    EXPECT_EQ(no_comma, "abc");

    std::string_view leading = ",x";
    common::PARSE(field, leading);
    EXPECT_EQ(field.view(), "");
    EXPECT_EQ(leading, "x");

    std::string_view long_field = "\"12345678901234567890\",rest";
    common::PARSE(field, long_field);
    // The field holds 15 bytes: the quote and 14 digits.
    EXPECT_EQ(field.view(), "\"12345678901234");
}

TEST(TextOps, ClosingQuoteRule)
{
    EXPECT_EQ(common::with_closing_quote("").view(), "\"");
    EXPECT_EQ(common::with_closing_quote("\"ab").view(), "\"ab\"");
    EXPECT_EQ(common::with_closing_quote("\"ab\"").view(), "\"ab\"");
    std::string full(255, 'x');
    EXPECT_EQ(common::with_closing_quote(full).view(), full);
}

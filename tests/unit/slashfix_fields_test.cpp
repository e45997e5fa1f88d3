// The two fields that slashfix rewrites: the date, brought to MM-DD-YY, and the size,
// read as a number and written in plain positional form.
#include "slashfix/date_form.h"
#include "slashfix/item_number.h"
#include "slashfix/number_form.h"
#include "tests/support/scratch.h"

#include <charconv>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>

namespace {

// What slashfix writes for a size item: the number, or the text as read.
std::string size_written(std::string const& item)
{
    auto value = slashfix::item_number(item);
    return value ? slashfix::positional_form(*value) : item;
}

}

TEST(DateForm, DatesOfTheUsualForms)
{
    struct Row {
        std::string date, written;
    };
    Row const rows[] = {
        { "12/25/89", "12-25-89" },
        { "3/17/87", "03-17-87" },
        { "12/25/1989", "12-25-89" },
        { "3/17/1987", "03-17-87" },
        { "3-17-87", "03-17-87" },
        { "03-17-87", "03-17-87" },
        // A one-digit day is padded too, and the year is never repeated.
        { "3/5/87", "03-05-87" },
        { "12/5/89", "12-05-89" },
        { "1-1-90", "01-01-90" },
        { "1/1/2000", "01-01-00" },
        { "3/5-87", "03-05-87" },
        { "3-5/87", "03-05-87" },
        // No range is checked: only the shape counts.
        { "99/99/99", "99-99-99" },
        { "0/0/0000", "00-00-00" },
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.date);
        EXPECT_EQ(slashfix::date_in_dash_form(row.date), row.written);
    }
}

TEST(DateForm, OtherTextIsWrittenUnchanged)
{
    std::string const unchanged[] = {
        "",
        "5",
        "12345678",
        "3/17/87/",
        " 3-17-87",
        "3-17-87 ",
        "123/5/87",
        "3/123/87",
        "3/5/987",
        "3/5/19870",
        "3/5/8",
        "3/5/",
        "/5/87",
        "3//87",
        "3.5.87",
        "3\\5\\87",
        "a/b/cc",
        "3/5/8x",
        "\"3/5/87\"",
    };
    for (auto const& date : unchanged) {
        SCOPED_TRACE(date);
        EXPECT_EQ(slashfix::date_in_dash_form(date), date);
    }
}

TEST(SizeForm, NumbersAreWrittenInShortestPositionalForm)
{
    struct Row {
        std::string item, written;
    };
    Row const rows[] = {
        { "512", "512" },
        { "00123", "123" },
        { "+5", "5" },
        { "12.0", "12" },
        { "1.5", "1.5" },
        { ".5", "0.5" },
        { "5.", "5" },
        { "-5", "-5" },
        { "-0", "-0" },
        { "0.000", "0" },
        { "  49636 ", "49636" },
        // Beyond single precision, every digit stays.
        { "16777217", "16777217" },
        { "2147483648", "2147483648" },
        { "1e21", "1000000000000000000000" },
        { "2.5E-3", "0.0025" },
        { "1E+2", "100" },
        { "0.1", "0.1" },
        { "123.4560", "123.456" },
        // Beyond double precision, the digits of the nearest double.
        { "9007199254740993", "9007199254740992" },
        { "0.30000000000000004441", "0.30000000000000004" },
        { "123456789012345678901234567890", "123456789012345680000000000000" },
        // Too small for a double: a zero of its sign.
        { "1e-400", "0" },
        { "-1e-400", "-0" },
        { "0e999999999999999999", "0" },
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.item);
        EXPECT_EQ(size_written(row.item), row.written);
    }
}

TEST(SizeForm, OtherTextIsWrittenBackAsRead)
{
    std::string const as_read[] = {
        "",
        " ",
        "\t12",
        "12\t",
        "1 2",
        "\"12\"",
        "12,5",
        "0x10",
        "$1F",
        "inf",
        "-inf",
        "nan",
        "infinity",
        ".",
        "+",
        "-",
        "+-5",
        "1e",
        "1e+",
        "e5",
        "1.2.3",
        "12k",
        "1e400",
        "-1e400",
        "1.7976931348623159e308",
    };
    for (auto const& item : as_read) {
        SCOPED_TRACE(item);
        EXPECT_EQ(slashfix::item_number(item), std::nullopt);
        EXPECT_EQ(size_written(item), item);
    }
}

TEST(SizeForm, EveryWrittenFormReadsBackToTheSameDouble)
{
    double const values[] = {
        0.1 + 0.2,
        1.0 / 3.0,
        -2.0 / 7.0,
        1e-7,
        123456.789,
        std::numeric_limits<double>::max(),
        std::numeric_limits<double>::min(),
        std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::epsilon(),
        16777217.0,
        9007199254740992.0,
        -1e300,
    };
    for (double value : values) {
        std::string written = slashfix::positional_form(value);
        SCOPED_TRACE(written);
        EXPECT_EQ(written.find_first_of("eE+ "), std::string::npos);
        auto number = slashfix::item_number(written);
        ASSERT_TRUE(number.has_value());
        EXPECT_EQ(*number, value);
    }
    EXPECT_TRUE(std::signbit(*slashfix::item_number("-0")));
}

TEST(SizeItem, NumericItemKeepsItsTextBesideItsValue)
{
    suite_test::ScratchDir scratch;
    suite_test::write_file(scratch / "in", " +12.50 ,1 2,,");
    common::TextInput in;
    ASSERT_TRUE(in.open((scratch / "in").string()).ok());
    slashfix::NumericItem item;
    ASSERT_TRUE(slashfix::read_numeric_item(in, item).ok());
    EXPECT_EQ(item.text.view(), " +12.50 ");
    ASSERT_TRUE(item.value.has_value());
    EXPECT_EQ(*item.value, 12.5);
    ASSERT_TRUE(slashfix::read_numeric_item(in, item).ok());
    EXPECT_EQ(item.text.view(), "1 2");
    EXPECT_FALSE(item.value.has_value());
    ASSERT_TRUE(slashfix::read_numeric_item(in, item).ok());
    EXPECT_EQ(item.text.view(), "");
    EXPECT_FALSE(item.value.has_value());
    EXPECT_TRUE(in.at_end());
}

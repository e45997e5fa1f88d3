// The two fields that slashfix rewrites: the date, brought to MM-DD-YY, and the size,
// read as a number and written in plain positional form.
#include "slashfix/date_form.h"
#include "slashfix/item_number.h"
#include "slashfix/number_form.h"
#include "slashfix/size_form.h"

#include <charconv>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>

namespace {

// Appends the date to a line that already holds four bytes and returns only what came after them,
// so each caller compares the date alone while every call also checks that the form is added and
// not assigned. Had the prefix been lost and the line left shorter than four bytes, substr(4)
// would throw std::out_of_range and fail the test.
std::string date_written(std::string const& date)
{
    std::string line = "N,1,";
    slashfix::append_date_form(line, date);
    EXPECT_EQ(line.substr(0, 4), "N,1,") << "what the line held before is kept";
    return line.substr(4);
}

// The same check for the size: the two bytes "N," go in first and are taken off again, so an empty
// result means that nothing was appended.
std::string size_written(std::string const& item)
{
    std::string line = "N,";
    slashfix::append_size_form(line, item);
    EXPECT_EQ(line.substr(0, 2), "N,") << "what the line held before is kept";
    return line.substr(2);
}

}

TEST(DateForm, DatesOfTheUsualForms)
{
    struct Row {
        std::string date, written;
    };
    // Month and day have one or two digits, the year two or four, and each separator may be a
    // slash or a hyphen whatever the other is. "3/17/1987" becomes "03-17-87": the month gains a
    // zero and the year keeps its last two digits.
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
        EXPECT_EQ(date_written(row.date), row.written);
    }
}

TEST(DateForm, OtherTextIsWrittenUnchanged)
{
    // Each row misses the accepted shape in some way: an empty part, a part of too many digits, a
    // year of one, three or five digits, another separator, or a byte before or after the date.
    // Such text must come out byte for byte, with no part of it padded.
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
        EXPECT_EQ(date_written(date), date);
    }
}

TEST(SizeForm, IntegersAreWrittenExactly)
{
    // A double carries about 17 significant digits, so 255 nines come back whole only if the
    // digits are never rounded through one.
    std::string const long_digits(255, '9');
    struct Row {
        std::string item, written;
    };
    // Blanks around the number, a plus sign and leading zeros go. 9007199254740993 is 2^53 + 1,
    // which a double would turn into 9007199254740992, so that row fails if integers are converted
    // on the way.
    Row const rows[] = {
        { "512", "512" },
        { "0", "0" },
        { "00123", "123" },
        { "+5", "5" },
        { "-5", "-5" },
        { "-007", "-7" },
        { "  49636 ", "49636" },
        { " -12 ", "-12" },
        // A zero has no sign.
        { "-0", "0" },
        { "-000", "0" },
        { "+000", "0" },
        { " -0 ", "0" },
        // Every digit stays, beyond single and double precision alike.
        { "16777217", "16777217" },
        { "2147483648", "2147483648" },
        { "9007199254740993", "9007199254740993" },
        { "12345678901234567", "12345678901234567" },
        { "-123456789012345678901234567890", "-123456789012345678901234567890" },
        { "000123456789012345678901234567890", "123456789012345678901234567890" },
        { long_digits, long_digits },
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.item);
        EXPECT_EQ(size_written(row.item), row.written);
    }
}

TEST(SizeForm, OtherNumbersAreWrittenInShortestPositionalForm)
{
    struct Row {
        std::string item, written;
    };
    // A point or an exponent sends the item through the nearest double, unlike the bare integers
    // above: "9007199254740993.0" ends in 2, and "-0.0" keeps the sign that "-0" loses. The digits
    // are the fewest that identify the double, with zeros filling the places up to the point, so
    // 1e21 is a 1 and 21 zeros.
    Row const rows[] = {
        { "12.0", "12" },
        { "1.5", "1.5" },
        { ".5", "0.5" },
        { "5.", "5" },
        { "-0.0", "-0" },
        { "0.000", "0" },
        { " 7.25 ", "7.25" },
        { "1e21", "1000000000000000000000" },
        { "2.5E-3", "0.0025" },
        { "1E+2", "100" },
        { "0.1", "0.1" },
        { "123.4560", "123.456" },
        // Beyond double precision, the digits of the nearest double.
        { "9007199254740993.0", "9007199254740992" },
        { "0.30000000000000004441", "0.30000000000000004" },
        { "123456789012345678901234567890e0", "123456789012345680000000000000" },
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
    // Spaces around a number are accepted but a tab is not. The last rows are well formed yet too
    // large for a double; they count as no number, while 1e-400, too small for one, is read as
    // zero.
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
        "- 5",
        "5-",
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
        // Checked apart from the written text, because a plain number such as "512" also comes
        // back unchanged and would not show that the item was refused.
        EXPECT_EQ(slashfix::item_number(item), std::nullopt);
        EXPECT_EQ(size_written(item), item);
    }
}

TEST(SizeForm, EveryWrittenFormReadsBackToTheSameDouble)
{
    // The extremes matter most here: max() needs 309 digits before the point, and denorm_min()
    // more than 300 zeros after it.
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
        // An assertion and not an expectation, since the next line dereferences the optional.
        ASSERT_TRUE(number.has_value());
        // Compared exactly, with no tolerance: 0.1 + 0.2 must come back as 0.30000000000000004,
        // not as 0.3.
        EXPECT_EQ(*number, value);
    }
    // Zero and minus zero compare equal, so only signbit can tell them apart. The number read from
    // "-0" keeps its sign although its written size is "0".
    EXPECT_TRUE(std::signbit(*slashfix::item_number("-0")));
}

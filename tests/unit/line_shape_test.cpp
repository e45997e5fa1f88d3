// The map of a line's first bytes that the layouts' rules ask: its bits at the ends of
// short and long lines, and the questions that reach past the map.
#include "lists/line_shape.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <string>

namespace {

// The bit of each byte of the text that is one of the bytes given, as the map sets it.
std::uint64_t bits_of(std::string const& text, std::string const& bytes)
{
    std::uint64_t bits = 0;
    for (std::size_t at = 0; at < text.size() && at < lists::LineShape::mapped; ++at)
        if (bytes.find(text[at]) != std::string::npos)
            bits |= std::uint64_t(1) << at;
    return bits;
}

}

constexpr std::size_t mapped = lists::LineShape::mapped;

TEST(LineShape, MapsTheFirstBytesOfShortAndLongLines)
{
    std::string const long_tail = std::string(mapped - 4, 'x') + " 1.\t" + std::string(10, '7');
    std::string const rows[] = {
        "",
        " ",
        "A.ZIP  12  3-17-87",
        std::string(mapped - 1, ' '),
        std::string(mapped - 1, '9') + ".",
        std::string(mapped, '\t'),
        long_tail, // blanks, digits and a dot on both sides of the map's end
        std::string("\x80\xff\x2f\x3a\x00\x09\x20\x2e\x30\x39", 10), // CP437, NUL, the bytes around the digits
    };
    for (std::string const& line : rows) {
        SCOPED_TRACE(line);
        lists::LineShape shape = lists::shape_of(line);
        EXPECT_EQ(shape.blanks, bits_of(line, " \t"));
        EXPECT_EQ(shape.spaces, bits_of(line, " "));
        EXPECT_EQ(shape.dots, bits_of(line, "."));
        EXPECT_EQ(shape.digits, bits_of(line, "0123456789"));
        EXPECT_EQ(shape.inside, (std::uint64_t(1) << std::min(line.size(), mapped)) - 1);
        lists::LineShape blanks_and_digits = lists::shape_of(line, lists::Maps::blanks_and_digits);
        EXPECT_EQ(blanks_and_digits.blanks, shape.blanks);
        EXPECT_EQ(blanks_and_digits.digits, shape.digits);
    }
}

TEST(LineShape, QuestionsPastTheMapReadTheBytes)
{
    std::string const blanks_then_text = std::string(mapped + 6, ' ') + "x";
    lists::LineShape shape = lists::shape_of(blanks_then_text);
    EXPECT_FALSE(shape.only_blanks());
    EXPECT_TRUE(shape.blank_in(1, static_cast<int>(mapped)));
    EXPECT_FALSE(shape.blank_from(34));
    EXPECT_EQ(shape.first_dot_column(), 0);

    std::string const blanks_only = std::string(mapped, ' ') + "\t \t";
    EXPECT_TRUE(lists::shape_of(blanks_only).only_blanks());
    EXPECT_TRUE(lists::shape_of("").only_blanks());

    // A range past the line's end is blank; an empty range is.
    lists::LineShape short_line = lists::shape_of("AB.C");
    EXPECT_TRUE(short_line.blank_in(5, 12));
    EXPECT_TRUE(short_line.blank_in(13, 12));
    EXPECT_FALSE(short_line.blank_in(2, 12));
    EXPECT_EQ(short_line.first_dot_column(), 3);

    // Digits are told only inside the map; a run that reaches past it is not.
    std::string const digits = std::string(mapped - 4, '1') + "2345678";
    lists::LineShape numbers = lists::shape_of(digits);
    EXPECT_TRUE(numbers.digits_in(0, mapped));
    EXPECT_FALSE(numbers.digits_in(mapped - 4, mapped + 1));
    EXPECT_FALSE(numbers.digits_in(5, 5));
    EXPECT_FALSE(lists::shape_of("12a4").digits_in(0, 4));
    EXPECT_TRUE(lists::shape_of("12a4").digits_in(3, 4));
}

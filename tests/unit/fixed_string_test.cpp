/*
 * Checks a string of fixed capacity whose image is a length byte followed by the text. The tests
 * read and write that image directly, since bytes past the length matter as well as the visible
 * text: assigning must zero them, and a length byte too large for the field must not widen what is
 * read.
 */
#include "common/formats/fixed_string.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

using common::FixedString;

TEST(FixedString, KeepsFirstBytesAndZeroFillsThePositionsPastTheLength)
{
    FixedString<15> name;
    // Twenty letters go into a capacity of 15, so the last five are dropped and the length byte
    // says 15.
    name.assign("ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(name.view(), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(name.image()[0], 15);

    FixedString<255> desc;
    desc.assign(std::string(40, 'x'));
    desc.assign("abc");
    EXPECT_EQ(desc.view(), "abc");
    // Byte 0 is the length and bytes 1 to 3 hold the text; bytes 4 to 40 held x from the longer
    // assignment before.
    for (std::size_t i = 4; i <= 255; ++i)
        ASSERT_EQ(desc.image()[i], 0) << "byte " << i;
}

TEST(FixedString, LengthByteBeyondCapacityReadsOnlyTheFieldsOwnBytes)
{
    FixedString<11> cat;
    cat.image()[0] = 200;
    EXPECT_EQ(cat.length(), 11u);
    EXPECT_EQ(cat.view().size(), 11u);
}

TEST(FixedString, ComparesUnsignedBytesShorterPrefixFirst)
{
    struct Row {
        std::string_view smaller, larger;
    };
    // The row with 0xe1 fails if bytes are compared as signed char, where it would be negative and
    // sort before z.
    Row const rows[] = {
        { "ABC", "ABCD" },
        { "Z", "a" },
        { "\"X", "A" },
        { "1", "A" },
        { "z", "\xe1" },
        { "", "\x01" },
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(std::string(row.smaller) + " < " + std::string(row.larger));
        FixedString<15> a(row.smaller), b(row.larger);
        EXPECT_TRUE(a < b);
        EXPECT_TRUE(b > a);
        EXPECT_FALSE(a == b);
    }
    EXPECT_TRUE(FixedString<15>("ABC") == FixedString<15>("ABC"));
}

TEST(FixedString, AssignClearsTheTailOfAnImageReadFromARecord)
{
    FixedString<11> cat;
    std::memset(cat.image(), 'x', FixedString<11>::image_size); // as decoded from a file
    cat.image()[0] = 3;
    // Clearing only up to the old length of 3 would leave x in bytes 4 to 11, so the whole tail
    // must be zeroed.
    cat.assign("ab");
    EXPECT_EQ(cat.view(), "ab");
    for (std::size_t i = 3; i <= 11; ++i)
        ASSERT_EQ(cat.image()[i], 0) << "byte " << i;
    // A joined text assigned into a field leaves no bytes of its own past the length.
    FixedString<255> desc;
    desc.assign(std::string(200, 'd'));
    desc.assign(common::Line(std::string_view("short")).view());
    EXPECT_EQ(desc.image()[6], 0);
    EXPECT_EQ(desc.image()[200], 0);
}

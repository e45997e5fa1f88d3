// The one date form of the lists, the listings and the date field: its parts, and the
// whole-text test the FILES.BBS layout and slashfix make of it.
#include "common/formats/date_text.h"

#include <gtest/gtest.h>
#include <string_view>

TEST(DateText, PartsOfTheForm)
{
    struct Row {
        std::string_view text;
        std::size_t at;
        std::size_t first, second, year, length;
    };
    Row const rows[] = {
        { "03-17-87", 0, 2, 2, 2, 8 },
        { "3/7/1987", 0, 1, 1, 4, 8 },
        { "03-17-870", 0, 2, 2, 3, 9 }, // every year digit counted; the reader decides
        { "x 3-17-87 y", 2, 1, 2, 2, 7 },
        { "03-17-", 0, 0, 0, 0, 0 }, // no year
        { "003-17-87", 0, 0, 0, 0, 0 }, // three digits in the first part
        { "03-170-87", 0, 0, 0, 0, 0 },
        { "03.17.87", 0, 0, 0, 0, 0 },
        { "03-17", 0, 0, 0, 0, 0 },
        { "", 0, 0, 0, 0, 0 },
        { "1", 5, 0, 0, 0, 0 }, // past the end
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.text);
        common::DateParts parts = common::date_parts_at(row.text, row.at);
        EXPECT_EQ(parts.first, row.first);
        EXPECT_EQ(parts.second, row.second);
        EXPECT_EQ(parts.year, row.year);
        EXPECT_EQ(parts.length, row.length);
    }
}

TEST(DateText, WholeTextIsADateWithATwoOrFourDigitYear)
{
    for (std::string_view date : { "3/17/87", "03-17-1987", "1-1-00", "12/31/1999" })
        EXPECT_TRUE(common::is_date(date)) << date;
    for (std::string_view other : { "03-17-987", "03-17-19870", "03-17-87x", " 03-17-87", "3-17", "1987-03-17" })
        EXPECT_FALSE(common::is_date(other)) << other;
}

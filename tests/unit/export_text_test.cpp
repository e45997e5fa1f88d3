#include "boxindex/export_text.h"

#include <gtest/gtest.h>
#include <string>

TEST(ExportText, ValidUtf8KeepsValidTextAndReplacesEachBadByte)
{
    struct Row {
        std::string_view text;
        std::string_view valid;
    };
    Row const rows[] = {
        { "plain ASCII", "plain ASCII" },
        { "caf\xC3\xA9 \xE2\x95\x94 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x95\x94 \xF0\x9F\x98\x80" },
        { std::string_view("a\0b", 3), std::string_view("a\0b", 3) }, // NUL is valid UTF-8
        { "\x82"
          "cafe",
            "\xEF\xBF\xBD"
            "cafe" }, // a CP437 byte never decoded
        { "ab\xC3", "ab\xEF\xBF\xBD" }, // cut at the end
        { "\xE2\x95x", "\xEF\xBF\xBD\xEF\xBF\xBDx" }, // cut in the middle
        { "\xC0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD" }, // overlong NUL
        { "\xE0\x80\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" }, // overlong slash
        { "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" }, // a surrogate
        { "\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" }, // past U+10FFFF
        { "\xFF", "\xEF\xBF\xBD" },
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(std::string(row.text));
        EXPECT_EQ(boxindex::valid_utf8(row.text), row.valid);
    }
}

TEST(ExportText, LineArtIsBoxDrawingOrBlockCharacters)
{
    struct Row {
        std::string_view text;
        bool art;
    };
    Row const rows[] = {
        { "\xE2\x94\x80", true }, // U+2500, the first box drawing character
        { "x \xE2\x95\xAC y", true }, // U+256C
        { "\xE2\x96\x88", true }, // U+2588 full block
        { "\xE2\x96\x9F", true }, // U+259F, the last block element
        { "\xE2\x96\xA0", false }, // U+25A0 black square: a geometric shape
        { "\xE2\x80\x94 dash", false }, // U+2014
        { "caf\xC3\xA9", false },
        { "\xE2\x94", false }, // cut short
        { "", false },
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(std::string(row.text));
        EXPECT_EQ(boxindex::holds_line_art(row.text), row.art);
    }
}

TEST(ExportText, NumbersAreGroupedInThousands)
{
    EXPECT_EQ(boxindex::grouped_number(0), "0");
    EXPECT_EQ(boxindex::grouped_number(999), "999");
    EXPECT_EQ(boxindex::grouped_number(1000), "1,000");
    EXPECT_EQ(boxindex::grouped_number(1474560), "1,474,560");
    EXPECT_EQ(boxindex::grouped_number(18446744073709551615u), "18,446,744,073,709,551,615");
}

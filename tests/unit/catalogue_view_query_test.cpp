/*
 * Checks how a file's attribute bits and a volume's serial number become text: letters in one
 * fixed order, and eight upper-case hex digits, zero-filled, with a hyphen in the middle.
 */
#include "boxindex/catalogue_view_query.h"

#include <gtest/gtest.h>
#include <string>

TEST(CatalogueViewQuery, AttributesAndSerialAsDosShowsThem)
{
    struct Row {
        std::int64_t attributes;
        std::string_view letters;
    };
    // 0x27 is 0x20, 0x04, 0x02 and 0x01, that is A, S, H and R, written in the order RHSDA.
    Row const rows[] = {
        { 0x00, "" },
        { 0x20, "A" },
        { 0x27, "RHSA" },
        { 0x10, "D" },
        { 0x08, "" }, // a volume label is no file's attribute
        { 0xFF, "RHSDA" },
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.attributes);
        EXPECT_EQ(boxindex::attribute_letters(row.attributes), row.letters);
    }
    EXPECT_EQ(boxindex::serial_text(0x1A2B3C4D), "1A2B-3C4D");
    EXPECT_EQ(boxindex::serial_text(0), "0000-0000");
    EXPECT_EQ(boxindex::serial_text(0xFFFFFFFF), "FFFF-FFFF");
}

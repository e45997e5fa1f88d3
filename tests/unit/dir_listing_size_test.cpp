// The size columns (14 to 22) of a directory listing's file entry: digits with blanks
// around them only. The entries' other columns hold digits, blanks and separators too,
// so that a test which read one column too many or too few would show here.
#include "lists/dir_listing_layout.h"

#include <gtest/gtest.h>
#include <string>

TEST(DirListingSize, TellsTheSizeColumnsOfAnEntry)
{
    struct Case {
        char const* size; // columns 14 to 22
        bool is_size;
    };
    Case const cases[] = {
        { "    12345", true },
        { "123456789", true },
        { "1        ", true },
        { "  4096   ", true },
        { "        0", true },
        { "         ", false },
        { "  12 345 ", false },
        { "   12,345", false },
        { "    1234x", false },
        { "x   12345", false },
        { "    \t1234", false },
        { "  <DIR>  ", false },
        { "   1.2345", false },
        { "1       2", false },
    };
    for (Case const& c : cases) {
        // Digits and blanks stand on both sides, in columns 13 and 23 and beyond.
        for (char around : { ' ', '7' }) {
            std::string entry = std::string("README  ") + around + "TXT" + around + c.size + around + "03-17-87"
                + std::string(8, around);
            ASSERT_EQ(entry.size(), lists::dir_listing::shortest_entry);
            EXPECT_EQ(lists::dir_listing::entry_has_size(entry), c.is_size)
                << "size columns \"" << c.size << "\", around them '" << around << "'";
            EXPECT_EQ(lists::dir_listing::is_size(c.size), c.is_size) << c.size;
        }
    }
}

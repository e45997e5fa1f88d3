// Which members are an archive's description, and what of their bytes is the text.
#include "boxindex/diz_text.h"

#include <gtest/gtest.h>

TEST(DizText, DescriptionMembersAreTopLevelNamesInAnyCase)
{
    struct Row {
        std::string_view path;
        std::optional<int> rank;
    };
    // A leading ./ does not count as a folder, while a slash or a backslash further in does. The
    // name must match from end to end, so FILE_ID.DIZ.BAK and XFILE_ID.DIZ have no rank.
    Row const rows[] = {
        { "FILE_ID.DIZ", 0 },
        { "file_id.diz", 0 },
        { "./File_Id.Diz", 0 },
        { "DESC.SDI", 1 },
        { "FILE_ID.ANS", 2 },
        { "DOCS/FILE_ID.DIZ", std::nullopt },
        { "DOCS\\FILE_ID.DIZ", std::nullopt },
        { "FILE_ID.DIZ.BAK", std::nullopt },
        { "XFILE_ID.DIZ", std::nullopt },
        { "", std::nullopt },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(boxindex::description_member_rank(row.path), row.rank);
    }
}

TEST(DizText, TextEndsAtCtrlZOrBeforeASauceRecord)
{
    // 7 and 121 make 128 bytes, the length of a SAUCE record.
    std::string sauce = "SAUCE00" + std::string(121, ' ');
    std::string sauce_with_comment = sauce;
    // Byte 104 of the record counts the comment lines, of 64 bytes each; two make the 128 after
    // the COMNT mark below.
    sauce_with_comment[104] = 2; // two comment lines
    std::string comment = "COMNT" + std::string(128, 'c');
    std::string box = "\xc9\xcd\xcd\xbb\r\n\xba OK \xba\r\n\xc8\xcd\xcd\xbc\r\n";
    struct Row {
        std::string_view name;
        std::string contents;
        std::string text;
    };
    // A SAUCE mark in the middle of a sentence is left as text. The last row's 70000 bytes are
    // above description_member_limit, so the text is cut there.
    Row const rows[] = {
        { "plain", "Line one\r\nLine two\r\n", "Line one\r\nLine two\r\n" },
        { "box drawing kept byte for byte", box, box },
        { "ctrl-z then sauce", "Text\r\n\x1a" + sauce, "Text\r\n" },
        { "ctrl-z then junk", "Text\x1agarbage", "Text" },
        { "sauce without ctrl-z", "Text\r\n" + sauce, "Text\r\n" },
        { "sauce with its comment block", "Text\r\n" + comment + sauce_with_comment, "Text\r\n" },
        { "sauce mark not at the end", "Text SAUCE00 here", "Text SAUCE00 here" },
        { "only ctrl-z", "\x1a", "" },
        { "past the limit", std::string(70000, 'x'), std::string(boxindex::description_member_limit, 'x') },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(boxindex::description_text(row.contents), row.text);
    }
}

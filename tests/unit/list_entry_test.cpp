/*
 * Checks the column helpers, which look at a line by positions counted from 1, and the functions
 * that write list entries piece by piece to a text stream. An entry is opened with its name field
 * and the start of its description, may be extended by plain text writes, and is then closed. A
 * failure of the stream comes back through these functions with its own code.
 */
#include "common/formats/columns.h"
#include "common/frames/list_entry.h"
#include "common/io/text_stream.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>
#include <string>

TEST(Columns, CountFromOneAndHoldNothingPastTheEnd)
{
    EXPECT_EQ(common::column_byte("ab|", 3), '|');
    EXPECT_EQ(common::column_byte("ab|", 1), 'a');
    EXPECT_EQ(common::column_byte("ab|", 4), -1);
    EXPECT_EQ(common::column_byte("", 1), -1);
    // As a signed char this byte would be -1, the value that stands for a column past the end.
    EXPECT_EQ(common::column_byte("\xff", 1), 0xFF); // bytes above 0x7F compare as unsigned

    struct Row {
        std::string_view line;
        int column;
        std::string_view text;
        bool holds;
    };
    Row const rows[] = {
        { "There are 3 files", 1, "There are", true },
        { "There ar", 1, "There are", false }, // the line ends before the text would
        { " There are", 1, "There are", false }, // only from the column given
        { "there are", 1, "There are", false }, // case counts
        { " -----x", 2, "-----", true },
        { "~~", 1, "~~~", false },
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.line);
        // The text must fit whole from the given column on: "There ar" has 8 bytes where 9 are
        // asked for, so it does not match.
        EXPECT_EQ(common::columns_hold(row.line, row.column, row.text), row.holds);
    }

    EXPECT_EQ(common::from_column("abcdef", 4), "def");
    EXPECT_EQ(common::from_column("abc", 4), "");
    EXPECT_EQ(common::from_column("abc", 3), "c");
}

TEST(ListEntry, NameFieldPutsTheDotInColumn9)
{
    struct Row {
        std::string_view root, extension, field;
    };
    Row const rows[] = {
        { "ABC", ".ZIP", "ABC     .ZIP" },
        { "", ".PRO", "        .PRO" },
        { "ABCDEFGH", ".ZIP", "ABCDEFGH.ZIP" },
        { "A", ".C", "A       .C" },
        { "B", ".C  ", "B       .C  " },
        { "README  ", "", "README  " }, // without an extension the root stands alone
        { "CD", "", "CD" },
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(std::string(row.root) + "|" + std::string(row.extension));
        // With an extension the root is padded with blanks to 8 bytes, so "ABC" gets five. The
        // extension is taken as it is, trailing blanks included.
        EXPECT_EQ(common::name_field(row.root, row.extension).text(), row.field);
    }
}

TEST(ListEntry, PiecesMakeListTextEndingInALoneQuote)
{
    suite_test::ScratchDir scratch;
    std::string name = (scratch / "out.txt").string();
    common::TextOutput output;
    ASSERT_TRUE(output.create(name).ok());
    // The opening leaves the description without its closing quote, which lets the next write
    // continue it.
    ASSERT_TRUE(common::write_entry_opening(output, common::name_field("ABC", ".ZIP"), "Sample archive").ok());
    ASSERT_TRUE(output.write_text(" of two parts").ok());
    ASSERT_TRUE(common::write_entry_closing(output).ok());
    ASSERT_TRUE(common::write_entry_opening(output, common::name_field("XY", ".EXE"), "").ok());
    // Unlike write_entry_closing(), this ends the output with the quote alone and no CR LF.
    ASSERT_TRUE(common::write_final_quote(output).ok());
    // Closing comes before the file is read back, so that nothing is still held in the stream's
    // buffer.
    ASSERT_TRUE(output.close().ok());
    EXPECT_EQ(suite_test::read_file(name),
        "\"ABC     .ZIP\",\"Sample archive of two parts\"\r\n\"XY      .EXE\",\"\"");
}

TEST(ListEntry, AFailedWriteIsPassedOn)
{
    common::TextOutput output; // never created: every write fails
    EXPECT_EQ(common::write_entry_opening(output, common::name_field("ABC", ".ZIP"), "x").code, common::error::file_not_open);
    EXPECT_EQ(common::write_entry_closing(output).code, common::error::file_not_open);
    EXPECT_EQ(common::write_final_quote(output).code, common::error::file_not_open);
}

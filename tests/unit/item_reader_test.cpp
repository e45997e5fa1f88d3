#include "common/item_reader.h"

#include "tests/support/scratch.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using suite_test::ScratchDir;

namespace {

using Items = std::vector<std::string>;

// Every text item of the bytes, read the way both tools read them: while not at end.
Items items_read(std::string const& bytes)
{
    ScratchDir scratch;
    suite_test::write_file(scratch / "in", bytes);
    common::TextInput in;
    EXPECT_TRUE(in.open((scratch / "in").string()).ok());
    Items found;
    common::Line item;
    while (!common::at_end(in)) {
        EXPECT_TRUE(common::read_text_item(in, item).ok());
        found.emplace_back(item.view());
        if (found.size() > 10000)
            break;
    }
    return found;
}

}

TEST(ItemReader, SeparatorsAndEnd)
{
    struct Row {
        std::string name, bytes;
        Items items;
    };
    Row const rows[] = {
        { "empty file", "", {} },
        { "only a line end", "\r\n", { "" } },
        { "commas and CR LF", "a,b\r\nc,d\r\n", { "a", "b", "c", "d" } },
        { "CR alone and LF alone", "a\rb\nc", { "a", "b", "c" } },
        { "LF then CR is two ends", "a\n\rb", { "a", "", "b" } },
        { "no last line end", "a,b", { "a", "b" } },
        { "a comma at the very end starts no item", "a,", { "a" } },
        { "a comma before the line end gives an empty item", "a,\r\n", { "a", "" } },
        { "two commas", ",,", { "", "" } },
        { "empty lines", "\r\n\r\nx", { "", "", "x" } },
        { "Ctrl-Z ends the input mid item", "a,b\x1a,c,d", { "a", "b" } },
        { "Ctrl-Z after a line end", "a\r\n\x1a\r\nb", { "a" } },
        { "Ctrl-Z at the start", "\x1a,a", {} },
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(items_read(row.bytes), row.items);
    }
}

TEST(ItemReader, ItemsKeepTheirBytes)
{
    struct Row {
        std::string name, bytes;
        Items items;
    };
    Row const rows[] = {
        // A listing line whose first byte is a blank must reach the tests with it.
        { "blanks are kept", " a , b \r\n", { " a ", " b " } },
        { "a double quote is an ordinary byte", "\"a,b\",\"c\r\n", { "\"a", "b\"", "\"c" } },
        { "tabs, control and high bytes", "\t\x01\xff\r\n", { "\t\x01\xff" } },
        { "exactly 255 bytes", std::string(255, 'x') + ",y", { std::string(255, 'x'), "y" } },
        { "a long item loses its rest up to its comma", std::string(300, 'x') + ",y",
            { std::string(255, 'x'), "y" } },
        { "a long item loses its rest up to its line end", std::string(300, 'x') + "\r\ny",
            { std::string(255, 'x'), "y" } },
        { "the rest of a long item holds no further item", std::string(255, 'x') + "abc\r\n,",
            { std::string(255, 'x'), "" } },
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(items_read(row.bytes), row.items);
    }
}

TEST(ItemReader, LineEndSplitAcrossBufferBlocks)
{
    // The file is read in blocks of 64 KiB: a CR LF whose CR is the last byte of a block
    // is still one line end, and gives no empty item after it.
    for (std::size_t cr_at = 65534; cr_at <= 65537; ++cr_at) {
        SCOPED_TRACE(cr_at);
        EXPECT_EQ(items_read(std::string(cr_at, 'x') + "\r\nnext,last"),
            (Items { std::string(255, 'x'), "next", "last" }));
    }
}

#include "common/io/text_stream.h"

#include "tests/support/scratch.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <vector>

using suite_test::ScratchDir;

namespace {

// The lines of the bytes; cut gets the numbers (from 0) of those whose end was dropped.
// Lines are read both as copies and as views (of the read buffer, or gathered where they
// straddle two blocks), and both ways must give the same lines.
std::vector<std::string> lines_read(std::string const& bytes, std::vector<std::size_t>* cut = nullptr)
{
    ScratchDir scratch;
    suite_test::write_file(scratch / "in", bytes);
    common::TextInput in;
    common::TextInput views;
    EXPECT_TRUE(in.open((scratch / "in").string()).ok());
    EXPECT_TRUE(views.open((scratch / "in").string()).ok());
    std::vector<std::string> lines;
    common::Line line;
    common::Line spill;
    std::string_view view;
    while (!in.at_end()) {
        EXPECT_TRUE(in.read_line(line).ok());
        if (cut && in.line_was_cut())
            cut->push_back(lines.size());
        lines.emplace_back(line.view());
        EXPECT_FALSE(views.at_end());
        EXPECT_TRUE(views.read_line(view, spill).ok());
        EXPECT_EQ(view, line.view()) << "line " << lines.size() - 1 << " read as a view";
        EXPECT_EQ(views.line_was_cut(), in.line_was_cut());
        if (lines.size() > 10000)
            break;
    }
    EXPECT_TRUE(views.at_end());
    return lines;
}

std::vector<common::TextInput::Number> numbers_read(std::string const& bytes, int count)
{
    ScratchDir scratch;
    suite_test::write_file(scratch / "in", bytes);
    common::TextInput in;
    EXPECT_TRUE(in.open((scratch / "in").string()).ok());
    std::vector<common::TextInput::Number> numbers;
    for (int i = 0; i < count; ++i) {
        numbers.push_back(in.read_number());
        EXPECT_TRUE(in.skip_to_line_end().ok());
    }
    return numbers;
}

using Lines = std::vector<std::string>;

using Items = std::vector<std::string>;

// Every item of the bytes, read the way the tools read them: while not at end. Items are
// read both as copies and as views (of the read buffer, or gathered where they straddle
// two blocks), and both ways must give the same items. ends gets one byte an item, L for
// the last of its line and "," for the others; cut the numbers (from 0) of the items
// whose rest was dropped.
Items items_read(std::string const& bytes, std::string* ends = nullptr, std::vector<std::size_t>* cut = nullptr)
{
    ScratchDir scratch;
    suite_test::write_file(scratch / "in", bytes);
    common::TextInput copies;
    common::TextInput views;
    EXPECT_TRUE(copies.open((scratch / "in").string()).ok());
    EXPECT_TRUE(views.open((scratch / "in").string()).ok());
    Items found;
    common::Line item;
    common::Line spill;
    std::string_view view;
    while (!copies.at_end()) {
        EXPECT_TRUE(copies.read_item(item).ok());
        if (ends)
            ends->push_back(copies.item_ended_line() ? 'L' : ',');
        if (cut && copies.line_was_cut())
            cut->push_back(found.size());
        found.emplace_back(item.view());
        EXPECT_FALSE(views.at_end());
        EXPECT_TRUE(views.read_item(view, spill).ok());
        EXPECT_EQ(view, item.view()) << "item " << found.size() - 1 << " read as a view";
        EXPECT_EQ(views.line_was_cut(), copies.line_was_cut());
        EXPECT_EQ(views.item_ended_line(), copies.item_ended_line());
        if (found.size() > 10000)
            break;
    }
    EXPECT_TRUE(views.at_end());
    return found;
}

TEST(TextInput, LineEnds)
{
    struct Row {
        std::string name, bytes;
        Lines lines;
        std::vector<std::size_t> cut {}; // the lines whose end was dropped
    };
    std::string long_line(300, 'L');
    Row const rows[] = {
        { "empty file", "", {} },
        { "CR LF only", "\r\n", { "" } },
        { "two CR LF", "\r\n\r\n", { "", "" } },
        { "CR LF", "a\r\nb\r\n", { "a", "b" } },
        { "CR alone", "a\rb\r", { "a", "b" } },
        { "LF alone", "a\nb\n", { "a", "b" } },
        { "LF then CR is two ends", "a\n\rb", { "a", "", "b" } },
        { "no last line end", "a\r\nb", { "a", "b" } },
        { "Ctrl-Z mid line",
            "a\r\nb\x1a"
            "c\r\nd",
            { "a", "b" } },
        { "Ctrl-Z after last line", "a\r\n\x1a", { "a" } },
        { "long line", long_line + "\r\nnext\r\n", { std::string(255, 'L'), "next" }, { 0 } },
        { "long line LF", long_line + "\nnext", { std::string(255, 'L'), "next" }, { 0 } },
        { "long last line", "a\r\n" + long_line, { "a", std::string(255, 'L') }, { 1 } },
        { "256 bytes", std::string(256, 'x') + "\r", { std::string(255, 'x') }, { 0 } },
        { "exactly 255", std::string(255, 'x') + "\r\ny", { std::string(255, 'x'), "y" } },
        { "exactly 255 at the end", std::string(255, 'x'), { std::string(255, 'x') } },
        { "Ctrl-Z after 255", std::string(255, 'x') + "\x1a" "more", { std::string(255, 'x') } },
        { "bytes pass through", "\x01\xff\t\"\r\n", { "\x01\xff\t\"" } },
        // Control bytes below the line ends' and the Ctrl-Z's, in blocks of 16 with no line end.
        { "control bytes end no line", "\x01" "abcdefghijklmno\t" "pqrstuvwxyz01234\x19" "\x0b\x0c" "56789\r\nz",
            { "\x01" "abcdefghijklmno\t" "pqrstuvwxyz01234\x19" "\x0b\x0c" "56789", "z" } },
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::size_t> cut;
        EXPECT_EQ(lines_read(row.bytes, &cut), row.lines);
        EXPECT_EQ(cut, row.cut);
        // With more bytes after them, the lines are taken as views of the read buffer.
        Lines padded = lines_read(row.bytes + "\r\n" + std::string(300, 'p'));
        EXPECT_EQ(Lines(padded.begin(), padded.begin() + static_cast<std::ptrdiff_t>(row.lines.size())), row.lines);
    }
}

TEST(TextInput, LineEndSplitAcrossBufferBlocks)
{
    // Lines of 200 bytes up to the end of the first block, then one whose CR LF falls
    // on every offset around the block boundary.
    std::size_t const block = common::TextInput::block_size;
    std::size_t const full_lines = (block - 50) / 202; // the last line then holds 170 to 180 bytes
    for (std::size_t before = block - 6; before < block + 4; ++before) {
        SCOPED_TRACE(before);
        std::string bytes;
        for (std::size_t i = 0; i < full_lines; ++i)
            bytes += std::string(200, 'a') + "\r\n";
        std::size_t last = before - bytes.size();
        bytes += std::string(last, 'b') + "\r\nz\r\n";
        Lines lines = lines_read(bytes);
        ASSERT_EQ(lines.size(), full_lines + 2);
        EXPECT_EQ(lines[full_lines], std::string(last, 'b'));
        EXPECT_EQ(lines[full_lines + 1], "z");
    }
}

TEST(TextInput, ManyBlocksComeInOrderAndACloseAnywhereEndsTheReading)
{
    // Twenty blocks, more than the ring of blocks read ahead holds: each line names its
    // number, so a block given twice, out of order or overwritten shows.
    ScratchDir scratch;
    std::string bytes;
    std::size_t const lines = 20 * common::TextInput::block_size / 10;
    for (std::size_t i = 0; i < lines; ++i) {
        char line[16];
        std::snprintf(line, sizeof line, "%08zu\r\n", i);
        bytes += line;
    }
    suite_test::write_file(scratch / "in", bytes);
    std::string const name = (scratch / "in").string();
    common::TextInput in;
    common::Line spill;
    std::string_view view;
    ASSERT_TRUE(in.open(name).ok());
    std::size_t taken = 0;
    for (; !in.at_end() && taken <= lines; ++taken) {
        ASSERT_TRUE(in.read_line(view, spill).ok());
        char expected[16];
        std::snprintf(expected, sizeof expected, "%08zu", taken);
        ASSERT_EQ(view, expected);
    }
    EXPECT_EQ(taken, lines);
    // Closed, opened again and left with the ring full, after one line and after none:
    // the next open and the destructor stop the reading.
    ASSERT_TRUE(in.close().ok());
    ASSERT_TRUE(in.open(name).ok());
    ASSERT_TRUE(in.read_line(view, spill).ok());
    EXPECT_EQ(view, "00000000");
    ASSERT_TRUE(in.open(name).ok());
    common::TextInput unread;
    ASSERT_TRUE(unread.open(name).ok());
}

TEST(TextInput, ConsoleNumbers)
{
    struct Row {
        std::string name, bytes;
        std::int32_t value;
        common::ErrorCode code;
        bool ended;
    };
    Row const rows[] = {
        { "blanks around", "  12  \r\n", 12, 0, false },
        { "letter after", "12a\r\n", 0, 106, false },
        { "hex", "$1F\r\n", 31, 0, false },
        { "largest", "2147483647\r\n", 2147483647, 0, false },
        { "one past largest", "2147483648\r\n", 0, 106, false },
        { "Ctrl-Z alone", "\x1a", 0, 0, true },
        { "nothing", "", 0, 0, true },
        { "empty answers skipped", "\r\n\r\n 7\r\n", 7, 0, false },
        { "token of 32 counts", std::string(31, '0') + "5" + "9\r\n", 5, 0, false },
        { "tab before", "\t9\r\n", 9, 0, false },
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.name);
        auto number = numbers_read(row.bytes, 1).front();
        EXPECT_EQ(number.value, row.value);
        EXPECT_EQ(number.status.code, row.code);
        EXPECT_EQ(number.input_ended, row.ended);
    }
}

TEST(TextInput, NumberThenRestOfLineDropped)
{
    auto numbers = numbers_read("12 abc\r\n34\r\n", 2);
    EXPECT_EQ(numbers[0].value, 12);
    EXPECT_EQ(numbers[1].value, 34);
}

TEST(TextInput, ReadOnlyFileIsRead)
{
    ScratchDir scratch;
    suite_test::write_file(scratch / "in", "x\r\n");
    std::filesystem::permissions(scratch / "in", std::filesystem::perms(0444));
    common::TextInput in;
    EXPECT_TRUE(in.open((scratch / "in").string()).ok());
    EXPECT_EQ(in.open((scratch / "missing").string()).code, 2);
    EXPECT_EQ(in.open(scratch.path().string()).code, 5);
}

TEST(TextOutput, WritesCrLfAndNothingAtTheEnd)
{
    ScratchDir scratch;
    auto name = (scratch / "out").string();
    common::TextOutput out;
    ASSERT_TRUE(out.create(name).ok());
    ASSERT_TRUE(out.write_line("a").ok());
    ASSERT_TRUE(out.write_text("b").ok());
    std::string big(100000, 'c');
    ASSERT_TRUE(out.write_line(big).ok());
    ASSERT_TRUE(out.close().ok());
    EXPECT_EQ(suite_test::read_file(name), "a\r\nb" + big + "\r\n");
}

TEST(TextOutput, FullDeviceFailsWith101)
{
    common::TextOutput out;
    ASSERT_TRUE(out.create("/dev/full").ok());
    common::Status status = out.write_line("x");
    if (status.ok())
        status = out.close();
    EXPECT_EQ(status.code, 101);
}

}

TEST(TextInputItems, SeparatorsAndEnd)
{
    struct Row {
        std::string name, bytes;
        Items items;
        std::string ends; // L: the item was the last of its line
    };
    Row const rows[] = {
        { "empty file", "", {}, "" },
        { "only a line end", "\r\n", { "" }, "L" },
        { "commas and CR LF", "a,b\r\nc,d\r\n", { "a", "b", "c", "d" }, ",L,L" },
        { "CR alone and LF alone", "a\rb\nc", { "a", "b", "c" }, "LLL" },
        { "LF then CR is two ends", "a\n\rb", { "a", "", "b" }, "LLL" },
        { "no last line end", "a,b", { "a", "b" }, ",L" },
        { "a comma at the very end starts no item", "a,", { "a" }, "," },
        { "a comma before the line end gives an empty item", "a,\r\n", { "a", "" }, ",L" },
        { "two commas", ",,", { "", "" }, ",," },
        { "empty lines", "\r\n\r\nx", { "", "", "x" }, "LLL" },
        { "Ctrl-Z ends the input mid item", "a,b\x1a,c,d", { "a", "b" }, ",L" },
        { "Ctrl-Z after a line end", "a\r\n\x1a\r\nb", { "a" }, "L" },
        { "Ctrl-Z at the start", "\x1a,a", {}, "" },
        // Blocks of 16 that hold control bytes but no stop, then a comma in one that holds none.
        { "control bytes end no item", "\x01" "aaaaaaaaaaaaaa\t" "bbbbbbbb,ccccccc" "dddddddddddddddd\x19\r\ne",
            { "\x01" "aaaaaaaaaaaaaa\t" "bbbbbbbb", "ccccccc" "dddddddddddddddd\x19", "e" }, ",LL" },
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.name);
        std::string ends;
        EXPECT_EQ(items_read(row.bytes, &ends), row.items);
        EXPECT_EQ(ends, row.ends);
    }
}

TEST(TextInputItems, ItemsKeepTheirBytes)
{
    struct Row {
        std::string name, bytes;
        Items items;
        std::vector<std::size_t> cut {}; // the items whose rest was dropped
    };
    Row const rows[] = {
        // A listing line whose first byte is a blank must reach the tests with it.
        { "blanks are kept", " a , b \r\n", { " a ", " b " } },
        { "a double quote is an ordinary byte", "\"a,b\",\"c\r\n", { "\"a", "b\"", "\"c" } },
        { "tabs, control and high bytes", "\t\x01\xff\r\n", { "\t\x01\xff" } },
        { "exactly 255 bytes", std::string(255, 'x') + ",y", { std::string(255, 'x'), "y" } },
        { "a long item loses its rest up to its comma", std::string(300, 'x') + ",y",
            { std::string(255, 'x'), "y" }, { 0 } },
        { "a long item loses its rest up to its line end", std::string(300, 'x') + "\r\ny",
            { std::string(255, 'x'), "y" }, { 0 } },
        { "the rest of a long item holds no further item", std::string(255, 'x') + "abc\r\n,",
            { std::string(255, 'x'), "" }, { 0 } },
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::size_t> cut;
        EXPECT_EQ(items_read(row.bytes, nullptr, &cut), row.items);
        EXPECT_EQ(cut, row.cut);
    }
}

TEST(TextInputItems, LineEndSplitAcrossBufferBlocks)
{
    // The file is read in blocks: a CR LF whose CR is the last byte of a block is still
    // one line end, and gives no empty item after it.
    std::size_t const block = common::TextInput::block_size;
    for (std::size_t cr_at = block - 2; cr_at <= block + 1; ++cr_at) {
        SCOPED_TRACE(cr_at);
        EXPECT_EQ(items_read(std::string(cr_at, 'x') + "\r\nnext,last"),
            (Items { std::string(255, 'x'), "next", "last" }));
        // A short item before that CR: the next block, read to see whether an LF
        // follows, must not change the item already read.
        std::string tail(block + 5000, 'z');
        EXPECT_EQ(items_read(std::string(cr_at - 4, 'x') + ",abc\r\n" + tail),
            (Items { std::string(255, 'x'), "abc", tail.substr(0, 255) }));
    }
}

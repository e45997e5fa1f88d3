// The line rules of FILES.BBS lists: what kind each line is, what a continuation adds,
// how an entry line splits into name and description, and the name field of a name.
#include "lists/files_bbs_layout.h"

#include <gtest/gtest.h>
#include <string>

using lists::files_bbs::LineKind;

TEST(FilesBbsLayout, KindOfEachLine)
{
    struct Row {
        std::string line;
        LineKind kind;
    };
    Row const rows[] = {
        { "", LineKind::blank },
        { " ", LineKind::blank },
        { " \t  \t", LineKind::blank },
        { "----", LineKind::rule },
        { "====  \t", LineKind::rule },
        { "***************", LineKind::rule },
        { "~~~~", LineKind::rule },
        { "____", LineKind::rule },
        // Three are no rule; nor are mixed characters or text after the run.
        { "---", LineKind::entry },
        { "-=-=-=-=", LineKind::entry },
        { "----x", LineKind::entry },
        { "---- x", LineKind::entry },
        { "####", LineKind::entry },
        // A rule that does not start in column 1 belongs to the description or heading.
        { " ----------", LineKind::continuation },
        { "\t\t  text", LineKind::continuation },
        { "                               | text", LineKind::continuation },
        { "GAME.ZIP  A game", LineKind::entry },
        { "|GAME.ZIP", LineKind::entry },
        { "\x1b[0m", LineKind::entry },
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(lists::files_bbs::classify(row.line).kind, row.kind);
    }
}

TEST(FilesBbsLayout, ContinuationText)
{
    struct Row {
        std::string line, text;
    };
    Row const rows[] = {
        { "                               | game.  Has 3-D", "game.  Has 3-D" },
        { "\t\t  musical sound track  \t", "musical sound track" },
        { "                                  designed to load", "designed to load" },
        { "  +  more of it", "more of it" },
        { "  |\tafter a TAB", "after a TAB" },
        { "   |", "" },
        { "   |  \t ", "" },
        // One bar or plus only; other leading marks are text.
        { "  || x", "| x" },
        { "  +| x", "| x" },
        { "  - dash", "- dash" },
        { "  x | y", "x | y" },
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.line);
        auto sorted = lists::files_bbs::classify(row.line);
        EXPECT_EQ(sorted.kind, LineKind::continuation);
        EXPECT_EQ(sorted.continuation, row.text);
    }
}

TEST(FilesBbsLayout, EntryLineSplitsIntoNameAndDescription)
{
    struct Row {
        std::string line, name, description;
    };
    Row const rows[] = {
        // The layouts met in real lists.
        { "1WOLF3D.ZIP   [0]  Wolfenstein 3-D - demo ", "1WOLF3D.ZIP", "Wolfenstein 3-D - demo" },
        { "ZONE66G.ZIP  [00] **ZONE 66**  Add-on", "ZONE66G.ZIP", "**ZONE 66**  Add-on" },
        { "1LINE14B.ZIP     55475  03-27-92  Door (3-25-92)", "1LINE14B.ZIP", "Door (3-25-92)" },
        { "8n1.lha             27K Replaces serial.device.", "8n1.lha", "Replaces serial.device." },
        { "15_GOAT.ZIP   04/28/93 PCX Graphics", "15_GOAT.ZIP", "PCX Graphics" },
        { "APL-Z.ARK    B 870823 An APL interpreter", "APL-Z.ARK", "B 870823 An APL interpreter" },
        { "BCPL.ARK     ", "BCPL.ARK", "" },
        { "README", "README", "" },
        { "NAME\t12345\tdesc\t", "NAME", "desc" },
        { "X [0] 12,368k 3-5-1987   d", "X", "d" },
        { "X <DIR> sub folder", "X", "sub folder" },
        { "X 1,234,567M d", "X", "d" },
        { "X 1/2/3456 d", "X", "d" },
        { "X 1-2/87 d", "X", "d" },
        { "X   [0]   ", "X", "" },
        // At most one of each, in the order counter, size, date.
        { "X [0] [1] d", "X", "[1] d" },
        { "X 12 34 d", "X", "34 d" },
        { "X 03-27-92 12345 d", "X", "12345 d" },
        { "X 12345 [0] d", "X", "[0] d" },
        // Each only as a whole word, and only of its own form.
        { "X [0]d", "X", "[0]d" },
        { "X [] d", "X", "[] d" },
        { "X [0a] d", "X", "[0a] d" },
        { "X 123abc d", "X", "123abc d" },
        { "X 1,2345 d", "X", "1,2345 d" },
        { "X 1234,567 d", "X", "1234,567 d" },
        { "X 12,36 d", "X", "12,36 d" },
        { "X 12K3 d", "X", "12K3 d" },
        { "X K d", "X", "K d" },
        { "X <dir> d", "X", "<dir> d" },
        { "X 1/2/345 d", "X", "1/2/345 d" },
        { "X 123/1/87 d", "X", "123/1/87 d" },
        { "X 1.2.87 d", "X", "1.2.87 d" },
        { "X 3-17-87x d", "X", "3-17-87x d" },
        // Words at and past the 64th byte of the line.
        { std::string(70, 'N') + " d", std::string(70, 'N'), "d" },
        { std::string(64, 'N') + " [0] d", std::string(64, 'N'), "d" },
        { std::string(63, 'N') + " d", std::string(63, 'N'), "d" },
        { std::string(60, 'N') + " [0] 12,368 3-5-87  d  ", std::string(60, 'N'), "d" },
        { std::string("X").append(62, ' ') + "[0]  \t 27K 1/2/93 d", "X", "d" },
        { std::string("X").append(70, ' ') + "d" + std::string(10, ' '), "X", "d" },
        { std::string("X").append(70, ' '), "X", "" },
        { std::string("X [0]").append(100, ' ') + "12345 d", "X", "d" },
        // Words across the end of the map of the line's first 48 bytes.
        { std::string(47, 'N') + " d", std::string(47, 'N'), "d" },
        { std::string(48, 'N') + " [0] d", std::string(48, 'N'), "d" },
        { std::string(40, 'N') + " [0] 12,368 3-17-87  d", std::string(40, 'N'), "d" },
        { std::string("X").append(43, ' ') + "12 03-17-87 d", "X", "d" },
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.line);
        auto entry = lists::files_bbs::split_entry_line(row.line);
        EXPECT_EQ(entry.name, row.name);
        EXPECT_EQ(entry.description, row.description);
    }
}

TEST(FilesBbsLayout, NameFieldOfAName)
{
    struct Row {
        std::string name, field;
        bool eight_three;
    };
    Row const rows[] = {
        { "GAME.ZIP", "GAME    .ZIP", true },
        { "README", "README  .   ", true },
        { "A.B", "A       .B  ", true },
        { "A.", "A       .   ", true },
        { "12345678.123", "12345678.123", true },
        { "game.zip", "game    .zip", true },
        // The last dot splits the name.
        { "a.b.c", "a.b     .c  ", true },
        { "123456789.ZIP", "123456789.ZIP", false },
        { "123456789", "123456789", false },
        { "GAME.ZIPX", "GAME.ZIPX", false },
        { ".profile", ".profile", false },
        { ".", ".", false },
        { "AmigaFax1_42.lha", "AmigaFax1_42.lha", false },
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.name);
        auto field = lists::files_bbs::name_field_of(row.name);
        EXPECT_EQ(field.text(), row.field);
        EXPECT_EQ(field.eight_three, row.eight_three);
    }
}

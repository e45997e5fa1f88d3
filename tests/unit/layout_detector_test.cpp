// The layout detector on lists generated from each layout's rules, edge cases and all:
// 250 lists of each of the four list layouts, each drawn with its own mix of entries,
// continuations, headings and odd lines. At least 99% must be told right, and none may
// be told wrong with a score at the pick threshold or above; the figures are printed.
// Beside them, the verdicts a list without a layout, a tie and an empty list give.
#include "lists/layout_detector.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

namespace {

using lists::Layout;

std::string cat(std::initializer_list<std::string_view> parts)
{
    std::string joined;
    for (std::string_view part : parts)
        joined += part;
    return joined;
}

class ListMaker {
public:
    explicit ListMaker(unsigned seed)
        : m_random(seed)
    {
    }

    std::vector<std::string> make(Layout layout)
    {
        std::vector<std::string> lines;
        int entries = pick(2, 60);
        // Each list has its own habits, as real lists do.
        m_continuations = pick(0, 3);
        m_dated = chance(85);
        m_sized = chance(85);
        m_counted = chance(40);
        m_empty_descriptions = pick(0, 15);
        if (chance(50))
            add_headings(layout, lines);
        for (int entry = 0; entry < entries; ++entry) {
            switch (layout) {
            case Layout::pcboard:
                pcboard_entry(lines);
                break;
            case Layout::execnet:
                execnet_entry(lines);
                break;
            case Layout::brentwood:
                brentwood_entry(lines);
                break;
            case Layout::files_bbs:
                files_bbs_entry(lines);
                break;
            case Layout::dir_listing:
                break;
            }
            if (chance(5))
                add_headings(layout, lines);
        }
        return lines;
    }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    bool chance(int percent) { return pick(1, 100) <= percent; }

    std::string word()
    {
        static constexpr char const* words[] = { "Catalogues", "the", "files", "on", "a", "box", "with", "labels",
            "and", "an", "index", "Unpacks", "ARC,", "ZIP", "archives", "v1.2", "(shareware)", "\"fast\"", "game",
            "for", "DOS", "3.3", "1985", "350", "Point", "12/03/91", "<ASP>", "-", "BBS", "door" };
        return words[pick(0, static_cast<int>(std::size(words)) - 1)];
    }

    std::string text(int least, int most)
    {
        std::string result;
        int count = pick(least, most);
        for (int at = 0; at < count; ++at) {
            if (at)
                result += ' ';
            result += word();
        }
        return result;
    }

    std::string letters(int least, int most)
    {
        static constexpr char const alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-$";
        std::string result;
        int count = pick(least, most);
        for (int at = 0; at < count; ++at)
            result += alphabet[at == 0 ? pick(0, 25) : pick(0, static_cast<int>(sizeof alphabet) - 2)];
        return result;
    }

    std::string file_name() { return letters(1, 8) + "." + letters(1, 3); }

    std::string date()
    {
        char text[16];
        char separator = chance(80) ? '-' : '/';
        std::snprintf(text, sizeof text, "%02d%c%02d%c%02d", pick(1, 12), separator, pick(1, 28), separator, pick(80, 99));
        return text;
    }

    static std::string padded(std::string text, std::size_t width)
    {
        if (text.size() < width)
            text.append(width - text.size(), ' ');
        return text;
    }

    static std::string right(std::string text, std::size_t width)
    {
        return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
    }

    std::string description() { return pick(1, 100) <= m_empty_descriptions ? "" : text(1, 9); }

    void add_headings(Layout layout, std::vector<std::string>& lines)
    {
        lines.push_back("");
        switch (layout) {
        case Layout::pcboard:
            lines.push_back(chance(50) ? cat({ "There are ", std::to_string(pick(1, 99)), " files in this area" }) : "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~");
            lines.push_back(chance(50) ? "********************************" : "");
            break;
        case Layout::execnet:
            lines.push_back(" ----------------------------------------------------------------");
            if (chance(50))
                lines.push_back("   Files of the execnet network");
            break;
        case Layout::brentwood:
            lines.push_back(chance(50) ? "\f" : "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~");
            lines.push_back(cat({ "There are ", std::to_string(pick(1, 99)), " files " }));
            break;
        case Layout::files_bbs:
            lines.push_back(chance(50) ? cat({ "  ", text(2, 5) }) : "----------------------------------------");
            if (chance(50))
                lines.push_back(cat({ " path: \\CPM\\", letters(3, 8) }));
            break;
        case Layout::dir_listing:
            break;
        }
    }

    // Name in columns 1 to 12, size to column 21, date in 24 to 31, description from 34;
    // "|" in column 32 continues. Names without an extension, <DIR> entries and dots in
    // column 9 among them.
    void pcboard_entry(std::vector<std::string>& lines)
    {
        std::string name = chance(8) ? letters(1, 8) : file_name();
        bool directory = chance(3);
        std::string size = directory ? "<DIR>" : m_sized ? std::to_string(pick(0, 999999)) : "";
        std::string dated = (m_dated || name.find('.') == std::string::npos) && !directory ? date() : "";
        std::string line = padded(name, 12) + right(size, 9) + "  " + padded(dated, 8) + "  " + description();
        while (line.size() > 33 && line.back() == ' ' && chance(70))
            line.pop_back();
        lines.push_back(line);
        for (int more = pick(0, m_continuations); more > 0; --more)
            lines.push_back(std::string(31, ' ') + "| " + text(1, 8));
    }

    // A blank, the name from column 2, the date's dash in column 27, the description from
    // column 35; 34 blanks continue.
    void execnet_entry(std::vector<std::string>& lines)
    {
        std::string size = m_sized ? std::to_string(pick(0, 999999)) : "";
        lines.push_back(cat({ " ", padded(file_name(), 12), right(size, 9), "  ", date(), "  ", description() }));
        for (int more = pick(0, m_continuations); more > 0; --more)
            lines.push_back(std::string(34, ' ') + text(1, 8));
    }

    // The PCBoard columns, every line ending in the blank of the last column; a blank in
    // column 1 and text from column 34 continue.
    void brentwood_entry(std::vector<std::string>& lines)
    {
        std::string name = chance(10) ? cat({ "C:\\", letters(1, 5), ".", letters(1, 3) }) : file_name();
        if (name.size() > 12)
            name = file_name();
        std::string size = m_sized ? std::to_string(pick(0, 999999)) : "";
        std::string dated = m_dated ? date() : "";
        lines.push_back(padded(name, 12) + right(size, 9) + "  " + padded(dated, 8) + "  " + text(1, 9) + " ");
        for (int more = pick(0, m_continuations); more > 0; --more)
            lines.push_back(std::string(33, ' ') + text(1, 8) + " ");
    }

    // A name, perhaps a counter, a size and a date in columns of the list's own, then the
    // description; indented lines (blanks or a TAB, perhaps "|" or "+") continue.
    void files_bbs_entry(std::vector<std::string>& lines)
    {
        std::string line = padded(file_name(), static_cast<std::size_t>(m_name_width));
        if (m_counted)
            line += cat({ "[", std::to_string(pick(0, 99)), "]  " });
        if (m_sized && chance(90))
            line += right(std::to_string(pick(0, 999999)), 7) + " ";
        if (m_dated && chance(90))
            line += (chance(50) ? date() : std::to_string(pick(1, 12)) + "/" + std::to_string(pick(1, 28)) + "/"
                             + std::to_string(pick(1980, 1999)))
                + " ";
        line += description();
        lines.push_back(line);
        int style = pick(0, 3);
        for (int more = pick(0, m_continuations); more > 0; --more) {
            std::string indent = style == 0 ? std::string(m_name_width + 1, ' ')
                : style == 1              ? "\t\t  "
                : style == 2              ? std::string(31, ' ') + "| "
                                          : " + ";
            lines.push_back(indent + text(1, 8));
        }
        if (m_blank_between)
            lines.push_back(chance(50) ? "" : " ");
    }

    std::mt19937 m_random;
    int m_continuations { 0 };
    bool m_dated { true };
    bool m_sized { true };
    bool m_counted { false };
    int m_empty_descriptions { 0 };
    int m_name_width { 13 };
    bool m_blank_between { false };

public:
    void new_list()
    {
        m_name_width = pick(13, 16);
        m_blank_between = chance(20);
    }
};

lists::Detection detect(std::vector<std::string> const& lines)
{
    lists::LayoutDetector detector;
    for (auto const& line : lines)
        detector.take(line.substr(0, 255));
    return detector.result();
}

std::string joined(std::vector<std::string> const& lines)
{
    std::string text;
    for (auto const& line : lines)
        text += line + "\n";
    return text;
}

}

TEST(LayoutDetector, TellsGeneratedListsOfEveryLayout)
{
    constexpr int lists_of_each = 250;
    Layout const layouts[] = { Layout::pcboard, Layout::execnet, Layout::brentwood, Layout::files_bbs };
    ListMaker maker { 1990 };
    int right = 0, wrong = 0, undecided = 0, all = 0;
    unsigned lowest_right = 100;
    for (Layout layout : layouts) {
        for (int list = 0; list < lists_of_each; ++list) {
            maker.new_list();
            std::vector<std::string> lines = maker.make(layout);
            lists::Detection detection = detect(lines);
            ++all;
            if (detection.verdict != lists::Verdict::recognised) {
                ++undecided;
                continue;
            }
            if (detection.ranked[0].layout == layout) {
                ++right;
                lowest_right = std::min(lowest_right, detection.ranked[0].percent);
            } else {
                ++wrong;
                ADD_FAILURE() << "a " << lists::names_of(layout).key << " list told as "
                              << lists::names_of(detection.ranked[0].layout).key << " "
                              << detection.ranked[0].percent << "%:\n"
                              << joined(lines);
            }
        }
    }
    std::printf("generated lists: %d, told right %d (%.1f%%), undecided %d, wrong %d; lowest right score %u%% "
                "(goal: at least 99%% right, none wrong)\n",
        all, right, 100.0 * right / all, undecided, wrong, lowest_right);
    EXPECT_GE(right * 100, all * 99);
    EXPECT_EQ(wrong, 0);
}

TEST(LayoutDetector, ProseAnEmptyListAndATieAreNotPicked)
{
    EXPECT_EQ(detect({}).verdict, lists::Verdict::unknown);
    EXPECT_EQ(detect({ "", "   ", "\t" }).verdict, lists::Verdict::unknown);
    lists::Detection prose = detect({ "Dear reader, this is a letter and no list at all.",
        "It has lines of words, some of them long enough to reach column 34 and beyond.",
        "Nothing in it names a file.", "Yours, the sender" });
    EXPECT_EQ(prose.verdict, lists::Verdict::unknown) << prose.ranked[0].percent;
    // One line in PCBoard's columns, one with a FILES.BBS counter: neither layout is
    // clearly ahead, and the two are named.
    lists::Detection mixed = detect({ "ABC.ZIP         12345  03-17-87  Sample archive", "XY.EXE [3] Tool" });
    EXPECT_EQ(mixed.verdict, lists::Verdict::ambiguous) << mixed.ranked[0].percent << " " << mixed.ranked[1].percent;
    EXPECT_EQ(mixed.ranked[0].layout, Layout::files_bbs);
    EXPECT_EQ(mixed.ranked[1].layout, Layout::pcboard);
}

// netconv looks only at the dash in column 27, the name from column 2 and the
// description from column 35: a list whose sizes stand in columns of its own is read
// without loss, and is told as an execnet list wherever its sizes stand.
TEST(LayoutDetector, AnExecnetListIsToldWhereverItsSizesStand)
{
    for (std::size_t size_column : { 15u, 16u, 17u }) {
        std::vector<std::string> lines;
        for (int entry = 0; entry < 12; ++entry) {
            std::string line(34, ' ');
            std::string name = "NET" + std::to_string(entry) + ".ZIP";
            line.replace(1, name.size(), name);
            line.replace(size_column - 1, 6, std::to_string(100000 + 7919 * entry));
            line.replace(24, 8, "01-02-93");
            lines.push_back(line + "Exec description " + std::to_string(entry));
            if (entry % 4 == 0)
                lines.push_back(std::string(34, ' ') + "continued");
        }
        lists::Detection detection = detect(lines);
        EXPECT_EQ(detection.verdict, lists::Verdict::recognised) << "sizes from column " << size_column << "\n"
                                                                 << joined(lines);
        EXPECT_EQ(detection.ranked[0].layout, Layout::execnet)
            << lists::names_of(detection.ranked[0].layout).key << " " << detection.ranked[0].percent << "%";
    }
}

#pragma once
// Tells which layout a file list is in, from the whole list in one pass with nothing but
// counters kept (memory flat, any size). Every line is read under the rules of every
// layout: a layout scores the lines its rules take without loss (entries, continuations
// joined to an entry, the headings it defines) and the signs of its own form on them
// (PCBoard's dates in columns 24 to 31 and "|" in column 32, execnet's names from column
// 2 and dates from 25, Brentwood's blank last column, FILES.BBS counters, sizes and
// dates elsewhere, a directory listing's volume, summary and time columns). Lines it
// would garble (kept as text without a name, cut, an entry-like line dropped) score
// nothing. A layout is picked only when it is clearly ahead of every other.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace lists {

enum class Layout : std::uint8_t { pcboard, execnet, brentwood, files_bbs, dir_listing };
constexpr std::size_t layout_count = 5;

struct LayoutNames {
    std::string_view key; // on the command line and in --detect lines: "files-bbs"
    std::string_view title; // in sentences: "FILES.BBS list"
    std::string_view reader; // the program that reads it: "fbbsconv"
};
LayoutNames const& names_of(Layout layout);
// The layout of a key ("pcboard", "execnet", "brentwood", "files-bbs", "dir-listing").
std::optional<Layout> layout_named(std::string_view key);

struct LayoutTally {
    std::uint64_t lines_fit { 0 }; // taken without loss
    std::uint64_t signs { 0 }; // of them, lines in the layout's own form
    std::uint64_t entries { 0 }; // lines the layout reads as entries
    std::uint64_t entries_fit { 0 }; // of them, taken without loss
};

struct LayoutScore {
    Layout layout;
    unsigned percent; // 0 to 100
    LayoutTally tally;
};

enum class Verdict {
    recognised, // ranked[0] is the list's layout
    ambiguous, // ranked[0] and ranked[1] are the two best, neither clearly ahead
    unknown, // in none of the known layouts
};

// A score at or above this, with every other layout at least pick_margin below it,
// picks the layout; a best score below ambiguous_floor is no known layout.
constexpr unsigned pick_threshold = 60;
constexpr unsigned pick_margin = 20;
constexpr unsigned ambiguous_floor = 40;

struct Detection {
    Verdict verdict;
    std::array<LayoutScore, layout_count> ranked; // best first
    std::uint64_t lines; // lines that hold more than blanks and TABs

    LayoutScore const& score_of(Layout layout) const;
};

class LayoutDetector {
public:
    // One line of the list, as the converters' line reader gives it (at most 255 bytes).
    void take(std::string_view line);
    Detection result() const;

    // What the detector keeps of one layout's reading of the list.
    struct Reading {
        // The lines of each outcome, by its code (see the detector's source): counted so,
        // with one addition a line, and summed into a tally at the end.
        std::array<std::uint64_t, 8> outcomes {};
        bool entry_open { false };
        bool entry_signed { false };
    };

private:
    std::array<Reading, layout_count> m_readings;
    std::uint64_t m_lines { 0 };
};

}

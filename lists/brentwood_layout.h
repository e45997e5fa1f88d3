#pragma once
// The lines of a Brentwood list as brentcnv reads them: column 1 alone tells an entry
// line (not a blank) from a continuation line (a blank, with text in column 34); the
// name in columns 1 to 12 splits as a path, and the text of either runs from column 34
// up to, but not including, the line's last character, which the layout fills with a
// blank. Defined here, where the converters' loops inline them (goal: the converters
// within 1.5x cat, docs/performance.md).
#include "common/formats/columns.h"
#include "common/frames/list_entry.h"
#include "common/formats/text_ops.h"

#include <algorithm>
#include <string_view>

namespace lists::brentwood {

constexpr char form_feed = 0x0C;
constexpr int name_columns = 12;
constexpr int description_column = 34;
constexpr std::size_t root_limit = 8;
constexpr int extension_limit = 4;

enum class LineKind {
    dropped, // a page break, a heading, a separator, a summary, a blank-led line without text in column 34
    entry, // a name field and a description
    continuation, // text for the open entry
};

struct ListLine {
    LineKind kind;
    // A line of 34 columns or more whose last character, which is left out, is no blank.
    bool last_character_lost;
    common::NameField name; // of an entry
    std::string_view text; // from column 34 up to the last character
};

// The text an entry or continuation line adds: column 34 up to, but not including, the
// line's last character, which the Brentwood layout fills with a blank.
inline std::string_view description_text(std::string_view line)
{
    return common::cut(line, description_column, static_cast<int>(line.size()) - description_column);
}

// Page breaks, headings, separators and summaries; blank-led lines without text in
// column 34.
// Each is looked for only after its first byte (goal: listconv within 2.2x cat, its row
// of `bash bench/run.sh`).
inline bool dropped(std::string_view BLINE)
{
    if (BLINE.empty())
        return true;
    switch (BLINE.front()) {
    case form_feed:
        return true;
    case '~':
        return common::columns_hold(BLINE, 1, "~~~");
    case '*':
        return common::columns_hold(BLINE, 1, "***");
    case 'T':
        return common::columns_hold(BLINE, 1, "There are");
    case ' ': {
        int text_start = common::column_byte(BLINE, description_column); // -1 past the end
        return text_start == ' ' || text_start < 0;
    }
    default:
        return false;
    }
}

// Splits the name columns as a path: what lies up to the last backslash or colon is no
// part of the name; the root is what comes before the first dot, cut to 8 characters,
// and the extension the dot and up to three more characters.
inline common::NameField split_name(std::string_view FN)
{
    std::string_view R = FN;
    for (std::size_t at = FN.size(); at > 0; --at) {
        if (FN[at - 1] == '\\' || FN[at - 1] == ':') {
            R = FN.substr(at);
            break;
        }
    }
    auto dot = R.find('.');
    std::string_view N = R.substr(0, std::min(dot, root_limit));
    std::string_view E
        = dot == std::string_view::npos ? std::string_view() : common::cut(R, static_cast<int>(dot) + 1, extension_limit);
    return common::name_field(N, E);
}

inline ListLine classify(std::string_view line)
{
    if (dropped(line))
        return { LineKind::dropped, false, {}, {} };
    bool lost = line.size() >= description_column && line.back() != ' ';
    if (line.front() == ' ')
        return { LineKind::continuation, lost, {}, description_text(line) };
    return { LineKind::entry, lost, split_name(common::cut(line, 1, name_columns)), description_text(line) };
}

}

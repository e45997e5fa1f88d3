#pragma once
// The lines of an execnet list, a PCBoard list with its columns one to the right, as
// netconv reads them: an entry line has "-" in column 27 (the date's first dash), the
// name from column 2 and the description from column 35; a continuation line begins
// with 34 blanks. Defined here, where the converters' loops inline them (goal: the
// converters within 1.5x cat, docs/performance.md).
#include "common/formats/columns.h"
#include "common/frames/list_entry.h"
#include "common/formats/text_ops.h"

#include <string_view>

namespace lists::execnet {

// Column 1 is no part of the name; the date's first dash stands in column 27 of an
// entry line.
constexpr int name_column = 2;
constexpr int dash_column = 27;
constexpr int description_column = 35;
// The first dot of the line up to this column makes the line an entry line.
constexpr int last_dot_column = 10;
constexpr int continuation_indent = 34;

enum class LineKind {
    dropped, // neither 34 leading blanks nor "-" in column 27, or a rule of dashes
    entry, // a name field and a description
    text, // continuation text, or a line without a name kept as text
};

struct ListLine {
    LineKind kind;
    // 34 leading blanks: the line does not close the open entry.
    bool continuation;
    // A byte other than a blank in column 1 of an entry line, which the name loses.
    bool name_lost_first_character;
    common::NameField name; // of an entry
    std::string_view text; // an entry's description; a text line's text from column 35
};

inline bool leading_blanks(std::string_view line)
{
    constexpr std::string_view SPC = "                                  ";
    static_assert(SPC.size() == continuation_indent);
    return common::columns_hold(line, 1, SPC);
}

// A rule of dashes has a dash in column 27 like an entry line; its first five dashes
// (from column 2) mark it.
inline bool separator(std::string_view BLINE) { return common::columns_hold(BLINE, 2, "-----"); }

// Neither 34 leading blanks nor "-" in column 27, or a rule of dashes.
inline bool dropped(std::string_view line, bool continuation)
{
    return !(continuation || common::column_byte(line, dash_column) == '-') || separator(line);
}

// The kind of a line whose first dot stands in column P (0 when it has none up to
// last_dot_column) and that begins with 34 blanks or not: what the layout detector asks
// of every line, with the dot and the blanks found already.
inline LineKind kind_of(std::string_view line, int P, bool continuation)
{
    if (dropped(line, continuation))
        return LineKind::dropped;
    return P >= 1 && P <= last_dot_column ? LineKind::entry : LineKind::text;
}

inline ListLine classify(std::string_view line)
{
    bool continuation = leading_blanks(line);
    if (dropped(line, continuation))
        return { LineKind::dropped, false, false, {}, {} };
    int P = common::find('.', line);
    if (P >= 1 && P <= last_dot_column) {
        constexpr int extension_width = 4; // the dot and three characters
        // A dot in column 1 is kept as the extension's; any other byte there is lost.
        return { LineKind::entry, continuation, P > 1 && line.front() != ' ',
            common::name_field(common::cut(line, name_column, P - name_column), common::cut(line, P, extension_width)),
            common::from_column(line, description_column) };
    }
    return { LineKind::text, continuation, false, {},
        common::cut(common::from_column(line, description_column), 1, 254) };
}

}

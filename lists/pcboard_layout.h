#pragma once
// The lines of a PCBoard DIR list (PCBFILES.LST) as lstconv reads them: an entry line
// holds the name in columns 1 to 12, the size, the date in columns 24 to 31 and the
// description from column 34; a continuation line carries "|" in column 32 and its text
// from column 34. Defined here, where the converters' loops inline them (goal: the
// converters within 1.5x cat, docs/performance.md).
#include "common/formats/columns.h"
#include "common/formats/date_text.h"
#include "common/frames/list_entry.h"
#include "common/formats/text_ops.h"

#include <string_view>

namespace lists::pcboard {

// A continuation line carries "|" here; an entry line with it joins the open entry.
constexpr int bar_column = 32;
constexpr int description_column = 34;
// The first dot of the line up to this column makes the line an entry line.
constexpr int last_dot_column = 9;
// A file without an extension is still an entry when its date stands here.
constexpr int date_column = 24;
constexpr int undotted_name_columns = 8;
// What a name without an extension gets in place of one: the name the directory
// listings give such a file, so the merger can match the two.
constexpr std::string_view missing_extension = ".   ";

enum class LineKind {
    dropped, // empty, a heading, a separator, a summary, or led by a byte outside "!" to "~" without "|"
    entry, // a name field and a description
    text, // continuation text, or a line without a name kept as text
};

struct ListLine {
    LineKind kind;
    // "|" in column 32: the line does not close the open entry, whatever it is.
    bool joins_open_entry;
    common::NameField name; // of an entry
    std::string_view text; // an entry's description; a text line's text from column 34
};

inline bool printable_first(std::string_view line)
{
    int first = common::column_byte(line, 1);
    return first >= '!' && first <= '~';
}

// Headings, separators and summaries; blank-led lines other than continuations.
// Each heading is looked for only after its first byte (goal: listconv within 2.2x cat,
// its row of `bash bench/run.sh`); a line led by a printable byte is dropped only as a
// heading.
inline bool dropped(std::string_view BLINE)
{
    if (BLINE.empty())
        return true;
    switch (BLINE.front()) {
    case 'T':
        return common::columns_hold(BLINE, 1, "There are");
    case '~':
        return common::columns_hold(BLINE, 1, "~~~");
    case '*':
        return common::columns_hold(BLINE, 1, "***");
    default:
        return !printable_first(BLINE) && common::column_byte(BLINE, bar_column) != '|';
    }
}

// Two digits, "-" or "/", two digits, "-" or "/", two digits in columns 24 to 31.
inline bool dated(std::string_view line)
{
    common::DateParts parts = common::date_parts_at(line, date_column - 1);
    return parts.first == 2 && parts.second == 2 && parts.year >= 2;
}

// The kind of a line whose first dot stands in column P (0 when it has none up to
// last_dot_column), and whose "|" in column 32 joins it to the open entry: what the
// layout detector asks of every line, with the dot found already.
inline LineKind kind_of(std::string_view line, int P, bool joins)
{
    if (dropped(line))
        return LineKind::dropped;
    if ((P >= 1 && P <= last_dot_column) || (!joins && dated(line)))
        return LineKind::entry;
    return LineKind::text;
}

inline ListLine classify(std::string_view line)
{
    bool joins = common::column_byte(line, bar_column) == '|';
    int P = common::find('.', line);
    LineKind kind = kind_of(line, P, joins);
    if (kind == LineKind::dropped)
        return { LineKind::dropped, false, {}, {} };
    if (P >= 1 && P <= last_dot_column) {
        constexpr int extension_width = 4; // the dot and three characters
        return { LineKind::entry, joins,
            common::name_field(common::cut(line, 1, P - 1), common::cut(line, P, extension_width)),
            common::from_column(line, description_column) };
    }
    if (kind == LineKind::entry)
        return { LineKind::entry, joins,
            common::name_field(common::cut(line, 1, undotted_name_columns), missing_extension),
            common::from_column(line, description_column) };
    // The line holds at most 255 bytes, so the blank put before it and the text fit a
    // working text.
    return { LineKind::text, joins, {}, common::cut(common::from_column(line, description_column), 1, 254) };
}

}

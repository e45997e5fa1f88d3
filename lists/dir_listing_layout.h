#pragma once
// The lines of a captured DOS directory listing ("afil") as vollist reads them, item by
// item (a comma ends an item as a line end does): a file entry holds the name in
// columns 1 to 8, the extension in 10 to 12, the size in 14 to 22 and the date in 24 to
// 31. Defined here, where vollist's loop inlines them (its goal of 1.5 times cat, its
// row of `bash bench/run.sh`).
#include "common/formats/date_text.h"
#include "common/formats/text_ops.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lists::dir_listing {

// Columns of a listing line, counted from 1.
constexpr std::size_t shortest_entry = 39;
constexpr std::size_t kept_columns = 31;
constexpr std::size_t extension_point_column = 9;
constexpr std::size_t size_comma_column = 13;
constexpr std::size_t date_comma_column = 23;
constexpr std::size_t directory_marker_column = 14;
constexpr std::size_t dropping_e_column = 32;
// The size columns of a volume line, 14 to 22.
constexpr std::size_t size_column = 14;
constexpr std::size_t size_width = 9;

inline char column(std::string_view item, std::size_t number)
{
    return number <= item.size() ? item[number - 1] : '\0';
}

// Header lines begin with a blank, the entries of the directory itself and its parent
// with a period, subdirectories have <DIR> in the size column; blank and short lines
// hold no entry. A lowercase "e" in the blank column after the date drops the line as
// well ("E" does not), as it always has.
inline bool is_file_entry(std::string_view item)
{
    return item.size() >= shortest_entry && item[0] != ' ' && item[0] != '.'
        && column(item, dropping_e_column) != 'e' && column(item, directory_marker_column) != '<';
}

// A size is digits, with blanks around them only. Tested a byte at a time, with no
// search for each byte, since it runs for every entry (vollist's goal of 1.5 times cat).
inline bool is_size(std::string_view field)
{
    std::size_t at = 0;
    while (at < field.size() && field[at] == ' ')
        ++at;
    std::size_t digits = 0;
    while (at + digits < field.size() && common::is_digit(field[at + digits]))
        ++digits;
    at += digits;
    while (at < field.size() && field[at] == ' ')
        ++at;
    return digits > 0 && at == field.size();
}

// The size columns of a file entry (at least shortest_entry bytes) hold a size. The nine
// columns are told by two masks of sixteen bytes, their blanks and their digits: every
// column one or the other, and the digits one run (goal: vollist within 1.5x cat, its
// row of `bash bench/run.sh`; the byte loops of is_size were a fifth of its run).
inline bool entry_has_size(std::string_view item)
{
#if defined(__SSE2__)
    static_assert(size_column - 1 + 16 <= shortest_entry, "the sixteen bytes lie inside every entry");
    __m128i const sixteen = _mm_loadu_si128(reinterpret_cast<__m128i const*>(item.data() + size_column - 1));
    // A digit is a byte whose distance above "0" is at most 9, unsigned.
    __m128i const above = _mm_sub_epi8(sixteen, _mm_set1_epi8('0'));
    constexpr unsigned columns = (1u << size_width) - 1;
    unsigned const digits
        = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(above, _mm_set1_epi8(9)), above)))
        & columns;
    unsigned const blanks = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(sixteen, _mm_set1_epi8(' '))));
    if (digits == 0 || ((digits | blanks) & columns) != columns)
        return false;
    unsigned const run = digits >> std::countr_zero(digits);
    return (run & (run + 1)) == 0;
#else
    return is_size(item.substr(size_column - 1, size_width));
#endif
}

// A date such as 3-17-87, 03/17/1987 or 24-09-1998 (common::date_parts_at, with a year
// of 2 or 4 digits) starting after column after_column of the line; the item begins in
// column item_column.
inline bool holds_date_after(std::string_view item, std::size_t item_column, std::size_t after_column)
{
    std::size_t start = item_column > after_column ? 0 : after_column + 1 - item_column;
    for (std::size_t at = start; at < item.size(); ++at) {
        if (!common::is_digit(item[at]) || (at > 0 && common::is_digit(item[at - 1])))
            continue;
        if (common::date_parts_at(item, at).two_or_four_digit_year())
            return true;
    }
    return false;
}

// The columns a file entry keeps, the separators of a volume line put between them:
// name "." extension "," size "," date.
struct VolumeFields {
    std::string_view name;
    std::string_view extension;
    std::string_view size;
    std::string_view date;
};

// The columns an entry keeps, counted from 0, with the bytes that stand between them.
inline std::string_view columns(std::string_view item, std::size_t from, std::size_t to)
{
    return { item.data() + from, to - from }; // an entry has at least 39 columns
}

inline VolumeFields volume_fields(std::string_view entry)
{
    return { columns(entry, 0, extension_point_column - 1), columns(entry, extension_point_column, size_comma_column - 1),
        columns(entry, size_comma_column, date_comma_column - 1), columns(entry, date_comma_column, kept_columns) };
}

// One line of the listing as its items pass: an entry in a layout the column tests do
// not read (a DOS 6 listing, whose sizes hold commas, or a wider one) gives no volume
// line, and the run says how many were lost.
struct ListingLine {
    std::uint64_t number { 1 }; // of the line the next item begins on, from 1
    std::size_t next_column { 1 }; // where the next item begins in it
    int first_byte { -1 }; // of column 1; -1 for an empty line
    bool gave_volume_line { false };
    bool holds_directory { false };
    bool holds_date { false };
};

// Takes in an item that gave no volume line.
inline void note_other_item(ListingLine& line, std::string_view item)
{
    line.holds_directory = line.holds_directory || item.find("<DIR>") != std::string_view::npos;
    line.holds_date = line.holds_date || holds_date_after(item, line.next_column, size_comma_column);
}

// A line that looks like a file entry (no header, no "." or ".." entry, no directory, a
// date after the name and extension columns) and gave no volume line.
inline bool is_dropped_entry(ListingLine const& line)
{
    return !line.gave_volume_line && line.first_byte >= 0 && line.first_byte != ' ' && line.first_byte != '.'
        && !line.holds_directory && line.holds_date;
}

}

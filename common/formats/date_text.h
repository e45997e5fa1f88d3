#pragma once
// The one form of a date the list layouts, the directory listings and the date field of
// an item share: a month or day of 1 or 2 digits, "-" or "/", another of 1 or 2 digits,
// "-" or "/", then the year's digits. Which year lengths a reader takes, and whether the
// date must fill its text, is the reader's own. Defined here, where the line rules
// inline it (goal: the converters within 1.5x cat, docs/performance.md).
#include "common/formats/text_ops.h"

#include <cstddef>
#include <string_view>

namespace common {

struct DateParts {
    std::size_t first { 0 };  // digits of the first part, 1 or 2; 0 when the form breaks
    std::size_t second { 0 }; // of the second part, likewise
    std::size_t year { 0 };   // of the year: every digit that follows the second separator
    std::size_t length { 0 }; // bytes of the whole date; 0 when the form breaks

    // A year of 2 or 4 digits, as every reader but the PCBoard layout's takes it.
    bool two_or_four_digit_year() const { return year == 2 || year == 4; }
};

inline bool is_date_separator(char c) { return c == '-' || c == '/'; }

// The date that begins at position at of text (from 0), as far as its form goes.
inline DateParts date_parts_at(std::string_view text, std::size_t at)
{
    DateParts parts;
    std::size_t first = digits_at(text, at);
    std::size_t second_at = at + first + 1;
    if (first < 1 || first > 2 || second_at > text.size() || !is_date_separator(text[second_at - 1]))
        return parts;
    std::size_t second = digits_at(text, second_at);
    std::size_t year_at = second_at + second + 1;
    if (second < 1 || second > 2 || year_at > text.size() || !is_date_separator(text[year_at - 1]))
        return parts;
    std::size_t year = digits_at(text, year_at);
    if (year == 0)
        return parts;
    return { first, second, year, year_at + year - at };
}

// The whole text is a date with a year of 2 or 4 digits ("3/17/87", "03-17-1987").
inline bool is_date(std::string_view text)
{
    DateParts parts = date_parts_at(text, 0);
    return parts.two_or_four_digit_year() && parts.length == text.size();
}

}

#pragma once
// The operations on texts that the line formats rest on. Positions count from 1.
#include "common/formats/fixed_string.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace common {

// a followed by b, cut to 255 bytes: what does not fit is dropped from the end.
Line join(std::string_view a, std::string_view b);

// The same join, in place: text := join(text, more).
void append(Line& text, std::string_view more);

// The count bytes of text that begin at position start. A start below 1 counts as 1; a
// start past the last byte gives the empty text; a negative count counts as 0.
inline std::string_view cut(std::string_view text, int start, int count)
{
    if (start < 1)
        start = 1;
    if (count < 0)
        count = 0;
    auto from = static_cast<std::size_t>(start - 1);
    if (from >= text.size())
        return {};
    return text.substr(from, static_cast<std::size_t>(count));
}

// Position of the first occurrence of character in text; 0 when it does not occur.
inline int find(char character, std::string_view text)
{
    auto position = text.find(character);
    return position == std::string_view::npos ? 0 : static_cast<int>(position) + 1;
}

// A decimal digit: unlike std::isdigit, the same for every byte whatever the locale.
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
// How many digits stand in text from at on; 0 when none does.
inline std::size_t digits_at(std::string_view text, std::size_t at)
{
    std::size_t end = at;
    while (end < text.size() && is_digit(text[end]))
        ++end;
    return end - at;
}

// Reads the whole text as a signed 32-bit number: an optional sign, then decimal digits
// or "$" and hexadecimal digits. False when the text is not such a number.
bool text_to_number(std::string_view text, std::int32_t& value);

// Decimal digits, "-" before a negative value, no leading zeros or blanks.
FixedString<11> number_to_text(std::int32_t value);
// The same digits written at out, which has room for 11; gives their count.
std::size_t write_decimal(std::int32_t value, char* out);

// Puts the text of a field's image (its length byte first) at out with all its N byte
// positions, those past its length included, and gives the end of its text: a copy of a
// constant size, with no call and no branch on the length, for formats written straight
// into an output buffer (goal: recflip modes 3 and 4 within 1.3x their I/O floor,
// docs/performance.md). out must have room for N bytes; what lies past the text is
// overwritten by whatever comes next.
template<std::size_t N>
char* put_field(char* out, unsigned char const* field_image)
{
    std::memcpy(out, field_image + 1, N);
    // A length byte beyond the capacity reads as the capacity, as FixedString reads it.
    return out + (field_image[0] < N ? field_image[0] : N);
}

// The BYTES field of index text: leading blanks skipped, 0 for anything not a number.
std::int32_t bytes_field_value(std::string_view text);

// Splits the next comma-delimited field off the front of line into field. Without a
// comma the field is empty and the line stays as it was. The line is a view of the rest
// of the text, so nothing is copied but the field.
template<std::size_t N>
void PARSE(FixedString<N>& field, std::string_view& line)
{
    int X = find(',', line);
    field.assign(cut(line, 1, X - 1));
    if (X != 0)
        line = cut(line, X + 1, static_cast<int>(line.size()) - X);
}

// One double quote joined to a text that does not end in one (or is empty); under the
// 255-byte join a text of 255 bytes stays as it is.
Line with_closing_quote(std::string_view text);
// What with_closing_quote joins on before the cut: a double quote, or nothing.
inline std::string_view closing_quote_for(std::string_view text)
{
    return !text.empty() && text.back() == '"' ? std::string_view() : std::string_view("\"");
}

}

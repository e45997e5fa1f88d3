#include "common/formats/text_ops.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace common {

void append(Line& text, std::string_view more)
{
    std::size_t length = text.length();
    std::size_t added = std::min<std::size_t>(more.size(), Line::capacity - length);
    if (added > 0)
        std::memcpy(text.data() + length, more.data(), added);
    text.set_length(length + added);
}

Line join(std::string_view a, std::string_view b)
{
    Line result { Line::Unfilled {} };
    char* out = result.data();
    std::size_t first = std::min<std::size_t>(a.size(), Line::capacity);
    std::size_t second = std::min<std::size_t>(b.size(), Line::capacity - first);
    // An empty view (such as a cut past the end) may carry no pointer at all, which
    // memcpy must not be given even for zero bytes.
    if (first > 0)
        std::memcpy(out, a.data(), first);
    if (second > 0)
        std::memcpy(out + first, b.data(), second);
    result.set_length(first + second);
    return result;
}

namespace {
    int hex_digit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    }
}

bool text_to_number(std::string_view text, std::int32_t& value)
{
    value = 0;
    std::size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    if (at == text.size())
        return false;
    std::uint64_t magnitude = 0;
    if (text[at] == '$') {
        ++at;
        if (at == text.size())
            return false;
        for (; at < text.size(); ++at) {
            int digit = hex_digit(text[at]);
            if (digit < 0)
                return false;
            if (magnitude > 0x0FFFFFFFu)
                return false;
            magnitude = (magnitude << 4) | static_cast<std::uint64_t>(digit);
        }
    } else {
        for (; at < text.size(); ++at) {
            char c = text[at];
            if (c < '0' || c > '9')
                return false;
            magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
            if (magnitude > 2147483647u)
                return false;
        }
    }
    // The 32 bits are taken as a signed value, then negated: both wrap as the old
    // system's arithmetic did ($80000000 stays -2147483648 after "-").
    auto bits = static_cast<std::uint32_t>(magnitude);
    if (negative)
        bits = 0u - bits;
    value = static_cast<std::int32_t>(bits);
    return true;
}

std::size_t write_decimal(std::int32_t value, char* out)
{
    // Two digits at a time from a table (goal: recflip mode 3 within 1.3x its I/O floor,
    // docs/performance.md); eleven places hold "-2147483648".
    return static_cast<std::size_t>(std::to_chars(out, out + 11, value).ptr - out);
}

FixedString<11> number_to_text(std::int32_t value)
{
    FixedString<11> text;
    text.set_length(write_decimal(value, text.data()));
    return text;
}

std::int32_t bytes_field_value(std::string_view text)
{
    std::size_t blanks = text.find_first_not_of(' ');
    text = blanks == std::string_view::npos ? std::string_view {} : text.substr(blanks);
    std::int32_t value = 0;
    return text_to_number(text, value) ? value : 0;
}

Line with_closing_quote(std::string_view text) { return join(text, closing_quote_for(text)); }

}

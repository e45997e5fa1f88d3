#pragma once
// Text rules shared by the export formats.
#include <cstdint>
#include <string>
#include <string_view>

namespace boxindex {

// The text with every byte that starts no valid UTF-8 sequence (a stray continuation
// byte, a cut sequence, an overlong form, a surrogate, a code point past U+10FFFF)
// replaced by U+FFFD, so that a format that requires UTF-8 always gets it. Valid text
// comes back unchanged.
std::string valid_utf8(std::string_view text);
// The same without a copy where the text is valid already, as most are: the text itself,
// or its repaired form kept in repaired.
std::string_view valid_utf8(std::string_view text, std::string& repaired);

// True when the text holds box drawing or block characters (U+2500 to U+259F): the line
// art of CP437 descriptions, which keeps its shape only in a monospace font.
bool holds_line_art(std::string_view text);

// 1234567 as "1,234,567".
std::string grouped_number(std::uint64_t number);

}

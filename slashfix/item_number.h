#pragma once
// The number a numeric item holds.
#include <optional>
#include <string_view>

namespace slashfix {

// With blanks (0x20) dropped at both ends, a number is an optional sign, digits with an
// optional fraction (".5" and "5." count) and an optional exponent (e or E, an optional
// sign, digits). Its value is the nearest double; a value too small for a double is a
// zero of its sign. Anything else, a value too large for a double included, is no number.
std::optional<double> item_number(std::string_view text);

// The text with its blanks (0x20) at both ends dropped.
std::string_view without_blanks(std::string_view text);

}

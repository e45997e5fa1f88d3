#pragma once
// The number a numeric item holds.
#include "common/error_code.h"
#include "common/fixed_string.h"
#include "common/text_stream.h"

#include <optional>
#include <string_view>

namespace slashfix {

// With blanks (0x20) dropped at both ends, a number is an optional sign, digits with an
// optional fraction (".5" and "5." count) and an optional exponent (e or E, an optional
// sign, digits). Its value is the nearest double; a value too small for a double is a
// zero of its sign. Anything else, a value too large for a double included, is no number.
std::optional<double> item_number(std::string_view text);

// A text item read as a number. The text is kept, so that an item that is not a number
// can be written back exactly as it was read.
struct NumericItem {
    common::Line text;
    std::optional<double> value; // empty when the text is not a number
};

common::Status read_numeric_item(common::TextInput& input, NumericItem& item);

}

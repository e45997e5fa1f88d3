#pragma once
// The item reader of the directory-listing tools: a text file read as items, each ended
// by a comma or a line end.
//
// A text item is the bytes up to the next comma, line end (CR LF, CR or LF), Ctrl-Z or
// the end of the data. The comma or line end is consumed; a Ctrl-Z is not, so it ends
// the input. Nothing is trimmed and a double quote is an ordinary byte. An item keeps
// its first 255 bytes; the rest of it, up to and including its separator, is dropped.
#include "common/error_code.h"
#include "common/fixed_string.h"
#include "common/text_stream.h"

#include <optional>

namespace items {

// True when no byte is left or a Ctrl-Z is next. Consumes nothing.
bool at_end(common::TextInput& input);

common::Status read_text_item(common::TextInput& input, common::Line& item);

// A text item read as a number. The text is kept, so that an item that is not a number
// can be written back exactly as it was read.
struct NumericItem {
    common::Line text;
    std::optional<double> value; // empty when the text is not a number
};

common::Status read_numeric_item(common::TextInput& input, NumericItem& item);

}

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

namespace common {

// True when no byte is left or a Ctrl-Z is next. Consumes nothing.
bool at_end(TextInput& input);

Status read_text_item(TextInput& input, Line& item);

}

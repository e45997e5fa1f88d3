#pragma once
// List text written the way the file-list converters write it: piece by piece as the
// list is read. An entry is opened with its name field and description, continuation
// text is appended to the open entry, and the entry is closed only when the next one
// begins; the last one is closed by a lone double quote with no line end after it.
#include "common/error_code.h"
#include "common/fixed_string.h"
#include "common/text_stream.h"

#include <string_view>

namespace common {

// The name field: the root padded with blanks to 8 characters, then the extension (the
// dot and up to three characters), so the dot stands in column 9 of the field. A root
// without an extension stays as it is, unpadded.
Line name_field(std::string_view root, std::string_view extension);

// A double quote, the name field, quote-comma-quote and the description; no line end.
Status write_entry_opening(TextOutput& output, std::string_view name_field, std::string_view description);

// An entry line of the PCBoard layouts, whose first dot stands in column P: the root is
// columns root_column to P - 1, the extension the dot and up to three more characters
// (blanks included), the description the line from description_column on. Writes the
// entry's opening part.
Status write_dotted_entry(TextOutput& output, std::string_view line, int root_column, int P, int description_column);

// Continuation text of the PCBoard layouts: one blank, then the line from
// description_column on.
Status write_continuation(TextOutput& output, std::string_view line, int description_column);

// The closing sequence of an open entry: a double quote, CR, LF.
Status write_entry_closing(TextOutput& output);

// The lone double quote that ends a run and closes its last entry.
Status write_final_quote(TextOutput& output);

}

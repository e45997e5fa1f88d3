#pragma once
// Index text: the six fields of INDXREC separated by single commas; DESC is the rest of
// the line and may hold commas itself.
#include "common/fixed_string.h"
#include "common/records.h"

namespace common {

// Splits the line field by field; BYTES is 0 when its text is not a number, and DESC
// gets a closing quote when it has none. True when a field was longer than its record
// field and was cut to its capacity.
bool read_index_line(Line const& line, INDXREC& record);

// The fields joined with commas, BYTES in decimal, cut to 255 bytes.
Line format_index_line(INDXREC const& record);
// The length of that line before the cut.
std::size_t index_line_length(INDXREC const& record);

}

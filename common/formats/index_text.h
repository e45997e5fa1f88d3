#pragma once
// Index text: the six fields of INDXREC separated by single commas; DESC is the rest of
// the line and may hold commas itself.
#include "common/formats/fixed_string.h"
#include "common/formats/records.h"

#include <cstddef>
#include <string_view>

namespace common {

// Splits the line field by field; BYTES is 0 when its text is not a number, and DESC
// gets a closing quote when it has none. True when a field was longer than its record
// field and was cut to its capacity.
bool read_index_line(std::string_view line, INDXREC& record);
inline bool read_index_line(Line const& line, INDXREC& record) { return read_index_line(line.view(), record); }

// The fields joined with commas, BYTES in decimal, cut to 255 bytes.
Line format_index_line(INDXREC const& record);
// The same line put at out from a record's image, which need not be decoded; out must
// have index_line_room bytes: every field is copied at its full capacity and only its
// own length kept, so the line is built straight in an output buffer (goal: recflip
// mode 3 within 1.3x its I/O floor, docs/performance.md). Gives the line's length, and
// its length before the cut in full_length.
constexpr std::size_t index_line_room = 15 + 1 + 11 + 1 + 12 + 1 + 13 + 1 + 11 + 1 + 255;
std::size_t put_index_line(unsigned char const* image, char* out, std::size_t& full_length);
// The length of that line before the cut.
std::size_t index_line_length(INDXREC const& record);

}

#pragma once
// List text: one BBS file-list entry a line, the quoted name field, a comma and the
// quoted description.
#include "common/formats/fixed_string.h"
#include "common/formats/records.h"

#include <cstddef>
#include <string_view>

namespace common {

// Fixed columns: FILENAME gets columns 1 to 14 (both quotes), column 15 is skipped and
// DESC gets column 16 to the end. The columns do not follow the actual quotes.
void read_list_line(std::string_view line, BBSREC& record);

// FILENAME, ",", DESC, cut to 255 bytes.
Line format_list_line(BBSREC const& record);
// The same line put at out from a record's image, as put_index_line puts an index line
// (goal: recflip mode 4 within 1.3x its I/O floor, docs/performance.md); out must have
// list_line_room bytes. Gives the line's length, and its length before the cut in
// full_length.
constexpr std::size_t list_line_room = 15 + 1 + 255;
std::size_t put_list_line(unsigned char const* image, char* out, std::size_t& full_length);

}

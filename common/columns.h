#pragma once
// Column access for the fixed-column layouts of the BBS file lists. Columns count from 1;
// a column past the end of the line holds nothing, so no test on it is ever true.
#include <string_view>

namespace common {

// The byte in the column (0 to 255), or -1 when the line is shorter.
int column_byte(std::string_view line, int column);

// True when the line holds exactly this text from first_column on; false when the line
// ends before the text would.
bool columns_hold(std::string_view line, int first_column, std::string_view text);

// The columns from first_column to the end of the line; empty when the line is shorter.
std::string_view from_column(std::string_view line, int first_column);

}

#pragma once
// Column access for the fixed-column layouts of the BBS file lists. Columns count from 1;
// a column past the end of the line holds nothing, so no test on it is ever true.
// They sit on every line's path, so they are defined here, where the tools can inline them.
#include "common/formats/text_ops.h"

#include <cstring>
#include <string_view>

namespace common {

// The byte in the column (0 to 255), or -1 when the line is shorter.
inline int column_byte(std::string_view line, int column)
{
    if (column < 1 || static_cast<std::size_t>(column) > line.size())
        return -1;
    return static_cast<unsigned char>(line[static_cast<std::size_t>(column) - 1]);
}

// True when the line holds exactly this text from first_column on; false when the line
// ends before the text would.
inline bool columns_hold(std::string_view line, int first_column, std::string_view text)
{
    // Most lines differ from a heading in its first byte, which is compared before any
    // call is made (goal: the converters within 1.5x cat, docs/performance.md).
    if (text.empty())
        return true;
    auto from = static_cast<std::size_t>(first_column < 1 ? 0 : first_column - 1);
    return line.size() >= from + text.size() && line[from] == text.front()
        && std::memcmp(line.data() + from, text.data(), text.size()) == 0;
}

// The columns from first_column to the end of the line; empty when the line is shorter.
inline std::string_view from_column(std::string_view line, int first_column)
{
    return cut(line, first_column, static_cast<int>(line.size()));
}

}

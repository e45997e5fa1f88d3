/*
 * Reads a line by column, checking the range here for a single byte and leaving it to cut for
 * longer pieces.
 */
#include "common/columns.h"

#include "common/text_ops.h"

namespace common {

int column_byte(std::string_view line, int column)
{
    if (column < 1 || static_cast<std::size_t>(column) > line.size())
        return -1;
    // Without the unsigned step, byte 0xFF could come out as -1.
    return static_cast<unsigned char>(line[static_cast<std::size_t>(column) - 1]);
}

bool columns_hold(std::string_view line, int first_column, std::string_view text)
{
    return cut(line, first_column, static_cast<int>(text.size())) == text;
}

std::string_view from_column(std::string_view line, int first_column)
{
    return cut(line, first_column, static_cast<int>(line.size()));
}

}

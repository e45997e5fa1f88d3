/*
 * Converts between a column-based list line and a record, and back to text with a comma between
 * name and description.
 */
#include "common/list_text.h"

#include "common/text_ops.h"

#include <algorithm>
#include <cstring>

namespace common {

void read_list_line(std::string_view line, BBSREC& record)
{
    record.FILENAME.assign(cut(line, 1, 14));
    // The description starts at column 16, so a 40-byte line gives it 25 bytes; column 15 goes
    // into neither field.
    record.DESC.assign(cut(line, 16, static_cast<int>(line.size()) - 15));
}

std::size_t put_list_line(BBSREC const& record, char* out)
{
    char* const start = out;
    out = put_field(out, record.FILENAME);
    *out++ = ',';
    auto const before_desc = static_cast<std::size_t>(out - start);
    // All 255 bytes are copied whatever the description's length, so out needs room for them after
    // the name and comma; only the returned length tells which bytes count.
    std::memcpy(out, record.DESC.data(), Line::capacity);
    return std::min(before_desc + record.DESC.length(), Line::capacity);
}

Line format_list_line(BBSREC const& record)
{
    char text[list_line_room];
    return Line(std::string_view(text, put_list_line(record, text)));
}

}

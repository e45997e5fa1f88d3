/*
 * Converts between list lines and BBSREC: reading cuts fixed columns, writing joins the two fields
 * out of a record image. format_list_line encodes its record first, so both ways of writing go
 * through put_list_line.
 */
#include "common/formats/list_text.h"

#include "common/formats/text_ops.h"

#include <algorithm>
#include <cstring>

namespace common {

void read_list_line(std::string_view line, BBSREC& record)
{
    record.FILENAME.assign(cut(line, 1, 14));
    // A line of 40 bytes asks for 25, columns 16 to 40.
    record.DESC.assign(cut(line, 16, static_cast<int>(line.size()) - 15));
}

std::size_t put_list_line(unsigned char const* image, char* out, std::size_t& full_length)
{
    using offset = BBSREC::offset;
    char* const start = out;
    out = put_field<decltype(BBSREC::FILENAME)::capacity>(out, image + offset::FILENAME);
    *out++ = ',';
    auto const before_desc = static_cast<std::size_t>(out - start);
    char* const end = put_field<decltype(BBSREC::DESC)::capacity>(out, image + offset::DESC);
    full_length = before_desc + static_cast<std::size_t>(end - out);
    // Two full fields give 15 + 1 + 255 = 271 bytes at out, of which the caller is told to keep
    // 255.
    return std::min(full_length, Line::capacity);
}

Line format_list_line(BBSREC const& record)
{
    unsigned char image[BBSREC::size];
    record.encode(image);
    char text[list_line_room];
    std::size_t full_length = 0;
    return Line(std::string_view(text, put_list_line(image, text, full_length)));
}

}

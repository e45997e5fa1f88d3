// Index text split and written back, list text to record and back.
#include "common/formats/index_text.h"
#include "common/formats/list_text.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<char const*>(data), size);
    common::Line line(text);

    common::INDXREC index;
    common::read_index_line(line, index);
    // A description may lack a final double quote only when it fills all 255 bytes, leaving no
    // room for one.
    if (index.DESC.empty() || index.DESC.view().back() != '"') {
        if (index.DESC.length() != 255)
            std::abort();
    }
    common::Line index_line = common::format_index_line(index);
    common::INDXREC again;
    common::read_index_line(index_line, again);
    // Names holding a comma are exempt, since the comma also separates fields when the line is
    // read again.
    if (again.FILENAME.view() != index.FILENAME.view() && index.FILENAME.view().find(',') == std::string_view::npos)
        std::abort();

    common::BBSREC list;
    common::read_list_line(line.view(), list);
    // A 255-byte line less 14 bytes of name and the comma leaves 240 for the description.
    if (list.FILENAME.length() > 14 || list.DESC.length() > 240)
        std::abort();
    common::Line list_line = common::format_list_line(list);
    if (line.length() >= 15 && line.view()[14] == ',' && list_line.view() != line.view())
        std::abort();
    return 0;
}

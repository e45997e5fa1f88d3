#include "common/list_entry.h"

#include "common/text_ops.h"

#include <string>

namespace common {

namespace {
    constexpr std::size_t root_width = 8;
}

Line name_field(std::string_view root, std::string_view extension)
{
    if (extension.empty())
        return Line(root);
    std::string padded(root);
    if (padded.size() < root_width)
        padded.append(root_width - padded.size(), ' ');
    return join(padded, extension);
}

Status write_entry_opening(TextOutput& output, std::string_view name_field, std::string_view description)
{
    for (std::string_view piece :
        { std::string_view("\""), name_field, std::string_view("\",\""), description })
        if (Status status = output.write_text(piece); status.failed())
            return status;
    return success();
}

Status write_entry_closing(TextOutput& output) { return output.write_line("\""); }

Status write_final_quote(TextOutput& output) { return output.write_text("\""); }

}

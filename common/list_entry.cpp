/*
 * Builds list entries from columns of the input line and writes them in pieces. No state is kept
 * between calls, so the caller must keep the order: opening, continuations, closing. A failed
 * write comes back as the returned Status.
 */
#include "common/list_entry.h"

#include "common/columns.h"
#include "common/text_ops.h"

namespace common {

namespace {
    constexpr std::size_t root_width = 8;
    constexpr std::string_view root_padding = "        ";
    constexpr int extension_width = 4; // the dot and three characters
}

Line name_field(std::string_view root, std::string_view extension)
{
    if (extension.empty())
        return Line(root);
    // The root README gets two blanks, so with .TXT the field is 12 characters long. The min keeps
    // the subtraction from wrapping below zero when the root is longer than 8; such a root gets no
    // padding and is not cut.
    std::string_view padding = root_padding.substr(0, root_width - std::min(root.size(), root_width));
    return join(join(root, padding).view(), extension);
}

Status write_entry_opening(TextOutput& output, std::string_view name_field, std::string_view description)
{
    // The first failed piece stops the loop, so the pieces after it are not written.
    for (std::string_view piece :
        { std::string_view("\""), name_field, std::string_view("\",\""), description })
        if (Status status = output.write_text(piece); status.failed())
            return status;
    return success();
}

Status write_dotted_entry(TextOutput& output, std::string_view line, int root_column, int P, int description_column)
{
    // With root_column 1 and P 9, the root is the 8 columns 1 to 8 and the extension is columns 9
    // to 12.
    std::string_view BROOT = cut(line, root_column, P - root_column);
    std::string_view BEXT = cut(line, P, extension_width);
    std::string_view BDESC = from_column(line, description_column);
    return write_entry_opening(output, name_field(BROOT, BEXT).view(), BDESC);
}

Status write_continuation(TextOutput& output, std::string_view line, int description_column)
{
    if (Status status = output.write_text(" "); status.failed())
        return status;
    // The line holds at most 255 bytes, so the blank and the text fit a working text.
    return output.write_text(cut(from_column(line, description_column), 1, 254));
}

Status write_entry_closing(TextOutput& output) { return output.write_line("\""); }

Status write_final_quote(TextOutput& output) { return output.write_text("\""); }

}

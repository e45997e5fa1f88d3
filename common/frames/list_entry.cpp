/*
 * Joins the parts of a name field and writes the quote ending a run.
 */
#include "common/frames/list_entry.h"

namespace common {

std::string NameField::text() const
{
    std::string joined(root);
    joined.append(padding).append(extension);
    return joined;
}

Status write_final_quote(TextOutput& output) { return output.write_text("\""); }

}

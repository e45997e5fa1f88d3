#pragma once
// List text written the way the file-list converters write it: piece by piece as the
// list is read. An entry is opened with its name field and description, continuation
// text is appended to the open entry, and the entry is closed only when the next one
// begins; the last one is closed by a lone double quote with no line end after it.
//
// The writers of every entry are defined here, where the tools
// inline them (goal: the converters within 1.5x cat, docs/performance.md).
#include "common/io/error_code.h"
#include "common/formats/fixed_string.h"
#include "common/formats/text_ops.h"
#include "common/io/text_output.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace common {

// The name field: the root padded with blanks to 8 characters, then the extension (the
// dot and up to three characters), so the dot stands in column 9 of the field. A root
// without an extension stays as it is, unpadded. Like every working text it holds at
// most 255 bytes. It is kept as views of its three parts, so that it is written
// straight from the line it was cut from (goal: the converters within 1.5x cat,
// docs/performance.md).
struct NameField {
    std::string_view root;
    std::string_view padding;
    std::string_view extension;

    std::string text() const;
};

inline NameField name_field(std::string_view root, std::string_view extension)
{
    constexpr std::string_view root_padding = "        "; // to the dot's column
    root = root.substr(0, Line::capacity);
    if (extension.empty())
        return { root, {}, {} };
    std::string_view padding = root_padding.substr(0, root_padding.size() - std::min(root.size(), root_padding.size()));
    // The joined text keeps its first 255 bytes.
    extension = extension.substr(0, Line::capacity - std::min(Line::capacity, root.size() + padding.size()));
    return { root, padding, extension };
}

// A double quote, the name field, quote-comma-quote and the description; no line end.
inline Status write_entry_opening(TextOutput& output, NameField const& name_field, std::string_view description)
{
    return output.write_pieces(std::string_view("\""), name_field.root, name_field.padding, name_field.extension,
        std::string_view("\",\""), description);
}

// The closing sequence of an open entry: a double quote, CR, LF.
inline Status write_entry_closing(TextOutput& output) { return output.write_line("\""); }

// The lone double quote that ends a run and closes its last entry.
Status write_final_quote(TextOutput& output);

}

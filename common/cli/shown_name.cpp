/*
 * Turns a file name into text for a one-line message, copying it unchanged until a control byte
 * forces the quoted form. The three functions at the end put a fixed wording in place of an empty
 * name and hand any other name to shown_name.
 */
#include "common/cli/shown_name.h"

#include <algorithm>

namespace common {

namespace {

    bool is_control(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

    // Inside the quotes a quote or a backslash is escaped as well, so that the shown
    // form leads back to one name only.
    bool escaped_when_quoted(unsigned char byte) { return is_control(byte) || byte == '\'' || byte == '\\'; }

}

std::string shown_name(std::string_view name)
{
    // A quote or backslash alone does not bring on the quoting, and an empty name comes back
    // empty.
    if (std::none_of(name.begin(), name.end(), [](char c) { return is_control(static_cast<unsigned char>(c)); }))
        return std::string(name);
    std::string shown = "'";
    for (char c : name) {
        auto byte = static_cast<unsigned char>(c);
        if (escaped_when_quoted(byte)) {
            shown += '\\';
            // The top two bits, then three and three: 0x7F gives 1, 7, 7, shown as \177.
            shown += static_cast<char>('0' + (byte >> 6));
            shown += static_cast<char>('0' + ((byte >> 3) & 7));
            shown += static_cast<char>('0' + (byte & 7));
        } else {
            shown += c;
        }
    }
    shown += '\'';
    return shown;
}

std::string shown_input_name(std::string_view name) { return name.empty() ? "standard input" : shown_name(name); }

std::string shown_output_name(std::string_view name) { return name.empty() ? "standard output" : shown_name(name); }

std::string shown_typed_name(std::string_view name) { return name.empty() ? "\"\"" : shown_name(name); }

}

#pragma once
// How a file is named in a message. A report must stay one line whatever the name
// holds: a name with a control byte (below 0x20, or 0x7F) is shown in single quotes,
// each such byte, and each quote and backslash, as a backslash and three octal digits
// ('no\012such'). Any other name is shown as it is.
#include <string>
#include <string_view>

namespace common {

std::string shown_name(std::string_view name);

// The name of a file that may be a standard stream: the empty name stands for it.
std::string shown_input_name(std::string_view name);  // "standard input"
std::string shown_output_name(std::string_view name); // "standard output"

// The name of a file the user typed, where the empty name stands for no stream: "".
std::string shown_typed_name(std::string_view name);

}

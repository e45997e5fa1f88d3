#pragma once
// Files named by the user, at the console or through the volume label. For these tools
// a name is always a file: the empty name names none (it does not stand for a standard
// stream), and a name holding a NUL byte is refused rather than cut at that byte.
#include "common/io/error_code.h"
#include "common/io/text_stream.h"

#include <string>
#include <string_view>

namespace common {

// False for the names that name no file: the empty name and a name holding a NUL byte.
bool names_a_file(std::string const& name);
Status open_named_file(TextInput& input, std::string const& name);
Status create_named_file(TextOutput& output, std::string const& name);

}

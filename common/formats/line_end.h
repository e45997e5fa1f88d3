#pragma once
// The line end of every line the system writes, to files and to the console, on every
// host: CR LF, the DOS line end the lists and the programs beside these tools use.
#include <string_view>

namespace common {

inline constexpr std::string_view line_end = "\r\n";

}

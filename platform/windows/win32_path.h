#pragma once
// A file name as the Windows file functions take it.
#include <string>

#include <string_view>

namespace platform {

// The bytes in the ANSI code page, as the byte (ANSI) functions of Windows read them,
// made wide.
std::wstring widened(std::string_view name);

// The name's bytes in the ANSI code page, as the byte (ANSI) file functions would read
// them, made wide. A name whose whole path is 260 characters or more (MAX_PATH) is given
// as its whole path in the \\?\ form, which has no such limit: Windows normalises it
// first (the separators, the blanks and dots at the end), as it does a shorter name.
std::wstring host_path(std::string const& name);

}

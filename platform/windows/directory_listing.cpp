#include "platform/directory_listing.h"

namespace platform {

// Only boxindex lists folders, and it is a program of the POSIX build alone.
OsError list_directory(std::string const&, std::vector<DirectoryEntry>& entries)
{
    entries.clear();
    constexpr OsError call_not_implemented = 120;
    return call_not_implemented;
}

}

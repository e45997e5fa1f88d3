#pragma once
// The entries of a directory, for a folder that stands for a diskette.
#include "platform/host_error.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct DirectoryEntry {
    std::string name; // the bytes of the name, without a path
    bool is_directory { false };
    std::uint64_t size { 0 };
    std::int64_t modified { 0 }; // seconds since 1970
};

// Every entry but "." and "..", in no particular order; links are followed.
[[nodiscard]] OsError list_directory(std::string const& path, std::vector<DirectoryEntry>& entries);

}

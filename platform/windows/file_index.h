#pragma once
// Which file on disk a handle or a name leads to: the volume's serial number and the
// file's index on it, as GetFileInformationByHandle tells them.
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

struct FileIndex {
    std::uint32_t volume;
    std::uint64_t index;
    bool on_disk; // a file on disk, not a console, pipe or device

    bool operator==(FileIndex const& other) const { return volume == other.volume && index == other.index; }
};

// Nothing for a handle that is not open or tells no index.
std::optional<FileIndex> identity_of_handle(void* handle);
// The file a name leads to, links followed; nothing when it leads to no file.
std::optional<FileIndex> identity_of_name(std::string const& name);

}

#pragma once
// Which file on disk a name or a standard stream leads to, so that a program can tell
// when an output would land on one of its inputs under another name, through a link or
// through a redirection of its standard streams.
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

struct FileIdentity {
    std::uint64_t device;
    std::uint64_t inode;
    bool regular; // a plain file, not a device, pipe or directory

    bool same_file_as(FileIdentity const& other) const { return device == other.device && inode == other.inode; }
};

// The file a name leads to, links followed; nothing when the name leads to no file.
std::optional<FileIdentity> identity_of_name(std::string const& name);

// The file an open standard stream (0 input, 1 output) is; nothing when it is closed.
std::optional<FileIdentity> identity_of_stream(int descriptor);

}

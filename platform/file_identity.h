#pragma once
// Which file on disk a name or a standard stream leads to, so that a program can tell
// when an output would land on one of its inputs under another name, through a link or
// through a redirection of its standard streams.
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

struct FileIdentity {
    // The volume, when the system says which: Wine gives an inherited standard handle's
    // index on its volume but not the volume.
    std::optional<std::uint64_t> volume;
    // The file's index on its volume; nothing for what is no file on disk (a console, a
    // pipe, a device on Windows), and for a file on disk the system would not identify.
    std::optional<std::uint64_t> index;
    bool regular; // a plain file, not a device, pipe or directory; so is a file on disk not identified

    // A file on disk that may be any file: no refusal can tell whether it is an input.
    bool unidentified() const { return regular && !index; }
    // Without a volume the index alone decides, so a file of another volume with the
    // same index counts as the same: one refusal too many, never one too few.
    bool same_file_as(FileIdentity const& other) const
    {
        return index && other.index && *index == *other.index && (!volume || !other.volume || *volume == *other.volume);
    }
};

// The file a name leads to, links followed; nothing when the name leads to no file.
std::optional<FileIdentity> identity_of_name(std::string const& name);

// The file an open standard stream (0 input, 1 output) is; nothing when it is closed.
std::optional<FileIdentity> identity_of_stream(int descriptor);

}

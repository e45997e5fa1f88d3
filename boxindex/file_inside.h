#pragma once
// What boxindex reads inside one file of an image: its checksums, and for an archive its
// members (with theirs) and the description it carries. libarchive reads an archive in
// memory first; what it cannot read goes to lsar and unar where they are installed.
// Nested archives are not opened.
#include "boxindex/archive_listing.h"
#include "boxindex/catalogue_types.h"
#include "boxindex/unar_reader.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace boxindex {

struct InsideSettings {
    ArchiveLimits limits;
    UnarSettings unar;
    bool unar_present { true };
};

// The description an archive carries, as bytes: the caller decodes them with the
// image's charset.
struct CarriedDescription {
    std::string member_path;
    std::string bytes;
};

struct FileInside {
    Checksums checksums;
    std::optional<std::string> archive_format; // set for an archive that could be read
    std::vector<Member> members;               // member paths as bytes, their text not yet set
    std::optional<CarriedDescription> description;
};

// What a run could not read, for its warnings: archives counted by format.
struct InsideCounts {
    std::map<std::string, std::size_t> unreadable;
    std::map<std::string, std::size_t> left_for_unar; // unar missing
    std::size_t read_in_part { 0 };
    std::size_t too_large { 0 }; // archives larger than largest_archive_read
};

// An archive is read in memory whole; a larger file has its checksums taken in pieces.
constexpr std::uint64_t largest_archive_read = 64u << 20;

// The archive format a file's name marks ("ZIP", "LZH", "ARC", ...), or nothing.
std::optional<std::string> archive_format_by_name(std::string_view file_name);

FileInside look_inside(std::string_view file_name, std::string_view contents, InsideSettings const& settings,
    InsideCounts& counts);

// The same for a file read through read (count read, short at the end, -1 on a failure)
// into buffer, which is kept from file to file. False when the file cannot be read.
using ContentsReader = std::function<std::int64_t(std::uint64_t offset, char* buffer, std::size_t size)>;
[[nodiscard]] bool look_inside_file(std::string_view file_name, std::uint64_t size, ContentsReader const& read,
    std::string& buffer, InsideSettings const& settings, InsideCounts& counts, FileInside& inside);

// The warnings for what a run could not read, one line each; none when all was read.
std::vector<std::string> inside_warnings(InsideCounts const& counts, ArchiveLimits const& limits);

}

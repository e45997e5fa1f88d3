#pragma once
// The members of the archives libarchive does not read (ARC, PAK, ZOO, ARJ, and ZIPs of
// the methods shrink, reduce and implode), through lsar and unar of the Debian package
// unar, each a child process with a time limit and an output limit. The archive is put
// in a scratch folder of its own, which is the children's current directory and is
// removed afterwards; the members' contents come through unar's standard output and are
// never written, so a member path with "../" or a leading "/" reaches no file.
#include "boxindex/archive_listing.h"

#include <chrono>
#include <string>
#include <string_view>

namespace boxindex {

struct UnarSettings {
    std::string lsar_program { "lsar" };
    std::string unar_program { "unar" };
    // For each of the two children, per archive.
    std::chrono::milliseconds time_limit { std::chrono::seconds(60) };
};

// False when lsar or unar cannot be started.
bool unar_installed(UnarSettings const& settings);

// extension: the archive's own (".ARC"), which the scratch copy keeps, as some formats
// are known by it.
ArchiveListing read_archive_with_unar(std::string_view archive, std::string_view extension,
    ArchiveLimits const& limits, MemberKept const& keep, UnarSettings const& settings);

}

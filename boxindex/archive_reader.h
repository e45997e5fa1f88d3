#pragma once
// The members of an archive held in memory, read through libarchive (ZIP, LHA/LZH, 7-Zip,
// CAB, RAR and tar): each member's path, size, date and checksums, its contents streamed
// through the checksums and never written anywhere. The only file that sees libarchive.
#include "boxindex/archive_listing.h"

#include <string_view>

namespace boxindex {

// A listing whose outcome is failed when libarchive does not know the format, refuses a
// member's method (ZIP's shrink, reduce and implode) or finds the archive damaged: the
// caller then tries the other reader.
ArchiveListing read_archive_in_memory(std::string_view archive, ArchiveLimits const& limits,
    MemberKept const& keep);

}

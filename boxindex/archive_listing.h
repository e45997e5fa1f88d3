#pragma once
// What the archive readers give back for one archive: its members, the contents of the
// few members the caller asked to keep (the archive's own description), and whether the
// limits cut the reading short. Member paths come as the bytes the archive stores; the
// caller decodes them with the image's charset.
#include "boxindex/catalogue_types.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace boxindex {

struct ArchiveLimits {
    // Unpacked bytes read from one archive, over all its members: an archive that claims
    // more (a member of 4 GiB in a few bytes) costs no more than this.
    std::uint64_t bytes_read { 256 * 1024 * 1024 };
    std::size_t members { 100000 };
    // The first bytes of a kept member.
    std::size_t kept_bytes { 64 * 1024 };
};

// Whether a member's contents are wanted, from its path as stored.
using MemberKept = std::function<bool(std::string_view path)>;

struct KeptMember {
    std::string path;     // as stored
    std::string contents; // at most ArchiveLimits::kept_bytes
};

enum class ArchiveOutcome {
    read,      // every member read (up to the limits)
    failed,    // unknown format, a method the reader lacks, or damage: see cause
};

struct ArchiveListing {
    ArchiveOutcome outcome { ArchiveOutcome::failed };
    std::string format; // "ZIP", "LHA", "ARC", ...; empty when not known
    std::string cause;  // why it failed, in the reader's words
    std::vector<Member> members;
    std::vector<KeptMember> kept;
    // The reading stopped at ArchiveLimits::bytes_read: the member it stopped in has no
    // checksums, and later members are not listed.
    bool cut_at_byte_limit { false };
    // More members than ArchiveLimits::members: the rest are not listed.
    bool cut_at_member_limit { false };
};

}

// Archive reading through libarchive on arbitrary bytes, under small limits: it ends,
// a failure lists nothing, and no listing passes the limits.
#include "boxindex/archive_reader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    boxindex::ArchiveLimits limits;
    limits.bytes_read = 1 << 20;
    limits.members = 64;
    limits.kept_bytes = 256;
    auto keep_all = [](std::string_view) { return true; };
    boxindex::ArchiveListing listing
        = boxindex::read_archive_in_memory(std::string_view(reinterpret_cast<char const*>(data), size), limits, keep_all);
    if (listing.outcome == boxindex::ArchiveOutcome::failed && (!listing.members.empty() || !listing.kept.empty()))
        std::abort();
    if (listing.members.size() > limits.members)
        std::abort();
    for (boxindex::KeptMember const& kept : listing.kept) {
        if (kept.contents.size() > limits.kept_bytes)
            std::abort();
    }
    for (boxindex::Member const& member : listing.members) {
        if (!member.checksums.sha1.empty() && (member.checksums.sha1.size() != 40 || member.checksums.crc32.size() != 8))
            std::abort();
    }
    return 0;
}

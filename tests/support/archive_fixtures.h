#pragma once
// Archives made at test time by the archivers this machine has (zip, lha, arj, arc,
// 7zz), and ZIPs written by hand where no archiver makes what a test needs.
#include "tests/support/scratch.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace suite_test {

enum class ArchiveKind {
    zip_stored,
    zip_deflated,
    zip_deflate64, // a method libarchive lacks and unar reads
    lha,
    arj,
    arc,
    seven_zip,
};

std::string_view archive_kind_name(ArchiveKind kind);
std::string_view archive_extension(ArchiveKind kind); // ".ZIP", ...

// The date every member of a made archive is given, as the catalogue shows it.
constexpr std::string_view archive_member_date = "1994-03-05 12:34:56";

// The bytes of an archive of the files, made in a scratch folder of its own; member
// names may hold folders ("DOCS/READ.ME"). Throws when the archiver fails.
std::string make_archive(ArchiveKind kind, std::vector<File> const& files);

// A ZIP of one deflated member, name, that claims claimed_size bytes (ZIP64 sizes)
// and unpacks to at least unpacked_size zero bytes: a bomb, for the read limits.
std::string zip_claiming(std::string_view name, std::uint64_t claimed_size, std::uint64_t unpacked_size);

// A stored ZIP written by hand, with member names as given (for "../" and absolute
// paths, which archivers refuse to store).
std::string stored_zip(std::vector<File> const& files);

}

/*
 * Takes the bytes of one file and gives its checksums and, when its name ends in a known archive
 * extension, its members and carried description. The name alone decides whether an archive is
 * tried. The reader in memory goes first, and the external one gets what that one fails on.
 * Archives that give no members, or not all of them, raise a counter and do not fail the file. The
 * caller keeps the counters across files and has them turned into warnings at the end.
 */
#include "boxindex/file_inside.h"

#include "boxindex/archive_reader.h"
#include "boxindex/checksums.h"
#include "boxindex/diz_text.h"

#include <array>

namespace boxindex {

namespace {

    struct ArchiveName {
        std::string_view extension;
        std::string_view format;
    };

    // Extensions must be in upper case, as the lookup raises the file's own to that. Two
    // extensions may share a format, as LZH and LHA do.
    constexpr std::array<ArchiveName, 10> archive_names { {
        { "ZIP", "ZIP" },
        { "LZH", "LZH" },
        { "LHA", "LZH" },
        { "ARC", "ARC" },
        { "ARJ", "ARJ" },
        { "ZOO", "ZOO" },
        { "PAK", "PAK" },
        { "7Z", "7Z" },
        { "CAB", "CAB" },
        { "RAR", "RAR" },
    } };

    // Changes ASCII letters only, whatever the locale, so the other bytes of a name keep their
    // values.
    std::string upper(std::string_view text)
    {
        std::string result(text);
        for (char& c : result) {
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        }
        return result;
    }

    // Two ARC and one ZIP give "2 ARC, 1 ZIP"; the map puts the formats in alphabetical order.
    std::string counted(std::map<std::string, std::size_t> const& by_format)
    {
        std::string text;
        for (auto const& [format, count] : by_format)
            text += (text.empty() ? "" : ", ") + std::to_string(count) + " " + format;
        return text;
    }

    std::size_t total(std::map<std::string, std::size_t> const& by_format)
    {
        std::size_t sum = 0;
        for (auto const& entry : by_format)
            sum += entry.second;
        return sum;
    }

    std::string archives(std::size_t count) { return std::to_string(count) + (count == 1 ? " archive" : " archives"); }

    // The description of first rank among the kept members, cleaned; none when empty.
    std::optional<CarriedDescription> carried_description(std::vector<KeptMember> const& kept)
    {
        KeptMember const* best = nullptr;
        int best_rank = 0;
        for (KeptMember const& member : kept) {
            std::optional<int> rank = description_member_rank(member.path);
            // The lowest rank wins, and of two members with the same rank the one kept first.
            if (rank && (best == nullptr || *rank < best_rank)) {
                best = &member;
                best_rank = *rank;
            }
        }
        if (best == nullptr)
            return std::nullopt;
        std::string_view text = description_text(best->contents);
        // An empty description of the best rank ends the search; the next rank is not tried in its
        // place.
        if (text.empty())
            return std::nullopt;
        return CarriedDescription { best->path, std::string(text) };
    }

}

std::optional<std::string> archive_format_by_name(std::string_view file_name)
{
    // The last dot counts: "DISK.1.ZIP" is a ZIP, and a name without a dot is no archive.
    std::size_t dot = file_name.rfind('.');
    if (dot == std::string_view::npos)
        return std::nullopt;
    std::string extension = upper(file_name.substr(dot + 1));
    for (ArchiveName const& name : archive_names) {
        if (name.extension == extension)
            return std::string(name.format);
    }
    return std::nullopt;
}

FileInside look_inside(std::string_view file_name, std::string_view contents, InsideSettings const& settings,
    InsideCounts& counts)
{
    FileInside inside;
    // Taken before anything can go wrong with the archive, so every return below carries the
    // checksums.
    inside.checksums = checksums_of(contents);
    std::optional<std::string> format = archive_format_by_name(file_name);
    if (!format)
        return inside;
    // Only members that could be a description have their contents kept.
    MemberKept keep = [](std::string_view path) { return description_member_rank(path).has_value(); };
    ArchiveLimits limits = settings.limits;
    // Lowers the caller's limit where it is larger, and never raises it.
    limits.kept_bytes = std::min(limits.kept_bytes, description_member_limit);
    ArchiveListing listing = read_archive_in_memory(contents, limits, keep);
    if (listing.outcome == ArchiveOutcome::failed) {
        // Counted apart from the unreadable ones, since installing the tools may help here.
        if (!settings.unar_present) {
            ++counts.left_for_unar[*format];
            return inside;
        }
        // The dot is part of what is passed on. It is certain to be found, because a format came
        // from this same name.
        std::string_view extension = file_name.substr(file_name.rfind('.'));
        listing = read_archive_with_unar(contents, extension, limits, keep, settings.unar);
    }
    if (listing.outcome == ArchiveOutcome::failed) {
        ++counts.unreadable[*format];
        return inside;
    }
    // An archive that hits both limits counts once, and the members read up to there are kept.
    if (listing.cut_at_byte_limit || listing.cut_at_member_limit)
        ++counts.read_in_part;
    inside.archive_format = format;
    inside.members = std::move(listing.members);
    inside.description = carried_description(listing.kept);
    return inside;
}

// inside is reset first, so after a false it holds nothing of this file or the one before.
bool look_inside_file(std::string_view file_name, std::uint64_t size, ContentsReader const& read, std::string& buffer,
    InsideSettings const& settings, InsideCounts& counts, FileInside& inside)
{
    inside = FileInside {};
    bool whole = size <= largest_archive_read;
    ChecksumSet checksums;
    // A file of up to 64 MiB gets a buffer of its full size; a larger one passes through a buffer
    // of 1 MiB. An empty file counts as whole and skips the loop.
    buffer.resize(whole ? static_cast<std::size_t>(size) : std::size_t { 1 } << 20);
    std::uint64_t offset = 0;
    while (offset < size) {
        std::size_t piece = whole ? static_cast<std::size_t>(size - offset)
                                  : static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), size - offset));
        // A whole file is put together at its offsets, so short reads join up. Otherwise each
        // piece overwrites the last, which is why it goes into the checksums before the next read.
        std::int64_t count = read(offset, buffer.data() + (whole ? offset : 0), piece);
        // A count of 0 before the stated size is reached is a failure too; going on would loop
        // forever.
        if (count <= 0)
            return false;
        if (!whole)
            checksums.add(std::string_view(buffer.data(), static_cast<std::size_t>(count)));
        offset += static_cast<std::uint64_t>(count);
    }
    if (whole) {
        inside = look_inside(file_name, std::string_view(buffer.data(), static_cast<std::size_t>(size)), settings, counts);
        return true;
    }
    inside.checksums = checksums.finish();
    // Known by name alone, as the contents were never tried as an archive.
    if (archive_format_by_name(file_name))
        ++counts.too_large;
    return true;
}

// The limits given here are printed, so they must be those the run was made with.
std::vector<std::string> inside_warnings(InsideCounts const& counts, ArchiveLimits const& limits)
{
    std::vector<std::string> lines;
    if (!counts.left_for_unar.empty())
        lines.push_back(archives(total(counts.left_for_unar)) + " left unread (" + counted(counts.left_for_unar)
            + "): libarchive cannot read them and lsar and unar (Debian package unar), which read ARC, ARJ, ZOO, PAK"
              " and ZIPs of the old methods, are not installed");
    if (!counts.unreadable.empty())
        lines.push_back(archives(total(counts.unreadable)) + " could not be read (" + counted(counts.unreadable)
            + "): damaged, or not archives despite their names; their files are catalogued without members");
    if (counts.read_in_part > 0)
        lines.push_back(archives(counts.read_in_part) + " read only in part: past the limit of "
            + std::to_string(limits.bytes_read >> 20) + " MiB unpacked or " + std::to_string(limits.members)
            + " members");
    if (counts.too_large > 0)
        lines.push_back(archives(counts.too_large) + " larger than " + std::to_string(largest_archive_read >> 20)
            + " MiB catalogued without members");
    return lines;
}

}

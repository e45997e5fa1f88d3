/*
 * Lists an archive held in memory in a single pass with libarchive: one header at a time, each
 * member's data read through to get its checksums, with the opening bytes of chosen members set
 * aside. Reaching a limit stops the pass but still counts as read, with a flag to say so. An error
 * instead throws away the members gathered so far and gives a cause. Small helpers turn
 * libarchive's codes, times and names into the catalogue's text.
 */
#include "boxindex/archive_reader.h"

#include "boxindex/checksums.h"

#include <archive.h>
#include <archive_entry.h>

#include <array>
#include <cstdio>
#include <ctime>
#include <memory>

namespace boxindex {

namespace {

    struct ArchiveFree {
        void operator()(struct archive* handle) const { archive_read_free(handle); }
    };
    using ArchiveHandle = std::unique_ptr<struct archive, ArchiveFree>;

    // The formats of the shareware years that libarchive reads, and tar; no filters, so
    // a compressed stream that is no archive is not taken for one.
    ArchiveHandle open_reader(std::string_view archive)
    {
        // libarchive reads straight from the caller's bytes without copying them, so they must
        // stay in place as long as the handle does. A null handle means it could not be made or
        // the bytes could not be opened.
        ArchiveHandle handle(archive_read_new());
        if (!handle)
            return handle;
        archive_read_support_format_zip(handle.get());
        archive_read_support_format_lha(handle.get());
        archive_read_support_format_7zip(handle.get());
        archive_read_support_format_cab(handle.get());
        archive_read_support_format_rar(handle.get());
        archive_read_support_format_rar5(handle.get());
        archive_read_support_format_tar(handle.get());
        if (archive_read_open_memory(handle.get(), archive.data(), archive.size()) != ARCHIVE_OK)
            handle.reset();
        return handle;
    }

    // The mask drops the variant and keeps the family, so ustar and pax archives both come out as
    // "TAR". RAR 5 is a family of its own and needs its own case. Other formats give an empty
    // name.
    std::string format_name(int format)
    {
        switch (format & ARCHIVE_FORMAT_BASE_MASK) {
        case ARCHIVE_FORMAT_ZIP:
            return "ZIP";
        case ARCHIVE_FORMAT_LHA:
            return "LHA";
        case ARCHIVE_FORMAT_7ZIP:
            return "7Z";
        case ARCHIVE_FORMAT_CAB:
            return "CAB";
        case ARCHIVE_FORMAT_RAR:
        case ARCHIVE_FORMAT_RAR_V5:
            return "RAR";
        case ARCHIVE_FORMAT_TAR:
            return "TAR";
        default:
            return "";
        }
    }

    // These formats keep a CRC-32 of each member, which libarchive checks as it reads:
    // a member read to its end without an error matches the CRC stored for it.
    bool checks_stored_crc32(std::string const& format) { return format == "ZIP" || format == "7Z" || format == "RAR"; }

    // The date as the archive's clock read it. libarchive turns the DOS date and time of
    // ZIP and LHA headers into a time through the local time zone, so the local time
    // zone gives the stored fields back.
    std::string member_date(struct archive_entry* entry)
    {
        if (!archive_entry_mtime_is_set(entry))
            return "";
        std::time_t when = archive_entry_mtime(entry);
        std::tm fields {};
        // tm counts years from 1900 and months from 0: a tm_year of 87, tm_mon of 2 and tm_mday of
        // 17 print as "1987-03-17". A time that cannot be broken down gives an empty date, like a
        // missing one.
        if (localtime_r(&when, &fields) == nullptr)
            return "";
        std::array<char, 80> text {};
        std::snprintf(text.data(), text.size(), "%04d-%02d-%02d %02d:%02d:%02d", fields.tm_year + 1900,
            fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_sec);
        return text.data();
    }

    // The plain pathname comes first. libarchive gives null when it has no such form of the name,
    // and then the UTF-8 form is tried; with neither, the path is empty.
    std::string member_path(struct archive_entry* entry)
    {
        if (char const* path = archive_entry_pathname(entry))
            return path;
        if (char const* path = archive_entry_pathname_utf8(entry))
            return path;
        return "";
    }

    // The format already found is kept, so a damaged archive can still be named. The error text
    // belongs to the handle and is copied into the cause while the caller still holds it.
    ArchiveListing failure(ArchiveListing listing, struct archive* handle)
    {
        listing.outcome = ArchiveOutcome::failed;
        char const* text = handle != nullptr ? archive_error_string(handle) : nullptr;
        listing.cause = text != nullptr ? text : "not an archive libarchive reads";
        listing.members.clear();
        listing.kept.clear();
        return listing;
    }

}

ArchiveListing read_archive_in_memory(std::string_view archive, ArchiveLimits const& limits, MemberKept const& keep)
{
    ArchiveListing listing;
    ArchiveHandle handle = open_reader(archive);
    if (!handle)
        return failure(std::move(listing), nullptr);
    std::uint64_t bytes_read = 0;
    std::array<char, 64 * 1024> buffer {};
    for (;;) {
        struct archive_entry* entry = nullptr;
        int status = archive_read_next_header(handle.get(), &entry);
        if (status == ARCHIVE_EOF)
            break;
        // libarchive is asked for the format only once a header has been read, and the answer is
        // kept for later members.
        if (listing.format.empty())
            listing.format = format_name(archive_format(handle.get()));
        // Warnings are let through and the entry is used; ARCHIVE_FAILED and ARCHIVE_FATAL lie
        // below ARCHIVE_WARN and end the reading.
        if (status < ARCHIVE_WARN)
            return failure(std::move(listing), handle.get());
        if (archive_entry_filetype(entry) == AE_IFDIR)
            continue;
        // Tested when a further file turns up, after directories are skipped: with the default
        // limit, 100000 files are not a cut, and the 100001st sets the flag.
        if (listing.members.size() == limits.members) {
            listing.cut_at_member_limit = true;
            break;
        }
        Member member;
        member.path.bytes = member_path(entry);
        member.size = archive_entry_size_is_set(entry) ? static_cast<std::uint64_t>(archive_entry_size(entry)) : 0;
        member.date = member_date(entry);
        // An empty keep function means no contents are wanted; calling it without the test would
        // throw.
        bool kept = keep && keep(member.path.bytes);
        if (kept)
            listing.kept.push_back(KeptMember { member.path.bytes, "" });
        ChecksumSet checksums;
        std::uint64_t member_bytes = 0;
        for (;;) {
            // The allowance is shared by all members: after 200 MiB of the default 256, the next
            // member has 56 left. No read asks for more than the room, so bytes_read cannot pass
            // the limit and the subtraction cannot wrap.
            std::size_t room = limits.bytes_read - bytes_read;
            if (room == 0) {
                listing.cut_at_byte_limit = true;
                break;
            }
            la_ssize_t got = archive_read_data(handle.get(), buffer.data(), std::min(buffer.size(), room));
            if (got < 0)
                return failure(std::move(listing), handle.get());
            if (got == 0)
                break;
            std::string_view piece(buffer.data(), static_cast<std::size_t>(got));
            checksums.add(piece);
            bytes_read += piece.size();
            member_bytes += piece.size();
            if (kept) {
                std::string& contents = listing.kept.back().contents;
                // Appends only what still fits: with 65536 bytes allowed and 60000 held, a piece
                // of 10000 adds 5536. Once full it adds nothing, but the member is read on for its
                // checksums.
                contents.append(piece.substr(0, limits.kept_bytes - std::min(limits.kept_bytes, contents.size())));
            }
        }
        // The member is listed with its header's size but no checksums, as those of a part would
        // pass for the whole.
        if (listing.cut_at_byte_limit) {
            listing.members.push_back(std::move(member));
            break;
        }
        // A size the header left out (a streamed ZIP member) is known once it is read.
        if (!archive_entry_size_is_set(entry))
            member.size = member_bytes;
        member.checksums = checksums.finish();
        // The computed CRC can stand as the stored one here, since libarchive has compared the two
        // by the time the member ends without an error.
        if (checks_stored_crc32(listing.format))
            member.stored_crc = member.checksums.crc32;
        listing.members.push_back(std::move(member));
    }
    listing.outcome = ArchiveOutcome::read;
    return listing;
}

}

/*
 * Lists an archive's members and computes their checksums by running two child programs over a
 * scratch copy. lsar gives names and sizes as JSON; unar then writes the contents to its standard
 * output with nothing between them, so the listed sizes are the only borders. Both runs must
 * therefore see the same file and agree on order and on what is skipped. ContentSplitter cuts the
 * stream as it arrives, and stored CRC-32 values are compared at the end. A problem on the way
 * comes back as a failed listing with a cause.
 */
#include "boxindex/unar_reader.h"

#include "boxindex/checksums.h"
#include "platform/child_process.h"
#include "platform/file_handle.h"
#include "platform/scratch_folder.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <optional>

namespace boxindex {

namespace {

    // lsar's JSON output is small beside any archive's contents even at the member limit.
    constexpr std::size_t listing_output_limit = 64 * 1024 * 1024;

    // Members and kept contents are emptied so that half-read results cannot be taken for good
    // ones. The format and the two cut marks stay as they were.
    ArchiveListing failure(ArchiveListing listing, std::string cause)
    {
        listing.outcome = ArchiveOutcome::failed;
        listing.cause = std::move(cause);
        listing.members.clear();
        listing.kept.clear();
        return listing;
    }

    // Gives an empty string for a normal end. The limits are looked at before the exit status, so
    // a child stopped by one is reported by that reason. A limit of 60000 ms is told as "60 s",
    // one of 1500 ms as "1500 ms".
    std::string ended_cause(std::string const& program, platform::CapturedResult const& result,
        std::chrono::milliseconds limit)
    {
        if (result.ended_by_time_limit)
            return program + " ran past its time limit of "
                + (limit.count() % 1000 == 0 ? std::to_string(limit.count() / 1000) + " s"
                                             : std::to_string(limit.count()) + " ms");
        if (result.ended_by_output_limit)
            return program + " wrote more than its output limit";
        if (result.exit_status != 0)
            return program + " cannot read it";
        return "";
    }

    // The names come from lsar decoded as Latin-1, which maps each byte to the code
    // point of the same number: these are the bytes the archive stores. A name the
    // archive marks as UTF-8 itself may hold higher code points, and stays UTF-8.
    std::string stored_bytes(std::string const& utf8)
    {
        std::string bytes;
        for (std::size_t at = 0; at < utf8.size(); ++at) {
            auto lead = static_cast<unsigned char>(utf8[at]);
            if (lead < 0x80) {
                // C3 is the highest lead byte for code points up to U+00FF. For é, c3 a9, the lead
                // gives 3 << 6 = c0 and the second byte 29, together the single byte e9.
                bytes += utf8[at];
            } else if ((lead & 0xe0) == 0xc0 && lead <= 0xc3 && at + 1 < utf8.size()) {
                bytes += static_cast<char>(((lead & 0x03) << 6) | (static_cast<unsigned char>(utf8[at + 1]) & 0x3f));
                ++at;
            } else {
                // One higher code point means the name was not Latin-1, so the whole name is given
                // back unchanged and the bytes gathered so far are dropped, not mixed with it.
                return utf8;
            }
        }
        return bytes;
    }

    // Pads with zeros on the left, in lower case: 0x1a2b with 8 digits gives "00001a2b". The
    // digits are a minimum, so a value for 4 digits must be masked first.
    std::string hex_of(std::uint32_t value, int digits)
    {
        std::array<char, 16> text {};
        std::snprintf(text.data(), text.size(), "%0*x", digits, value);
        return text.data();
    }

    // The check value a member's header keeps, named by lsar per format (ZipCRC32,
    // ARJCRC32, ARCCRC16, LHACRC16, ...), in hex: 8 digits for a CRC-32, 4 for a CRC-16.
    std::string stored_crc(nlohmann::json const& entry)
    {
        for (auto const& [key, value] : entry.items()) {
            if (!value.is_number_integer())
                continue;
            // Going through a signed 64-bit value keeps the low 32 bits even if the number was
            // written as negative: -1 gives ffffffff.
            auto number = static_cast<std::uint32_t>(value.get<std::int64_t>());
            if (key.ends_with("CRC32"))
                return hex_of(number, 8);
            if (key.ends_with("CRC16"))
                return hex_of(number & 0xffff, 4);
        }
        return "";
    }

    // Takes both true and a number other than 0 as set; a missing key or another type counts as
    // not set.
    bool flag(nlohmann::json const& entry, char const* key)
    {
        auto found = entry.find(key);
        if (found == entry.end())
            return false;
        return found->is_boolean() ? found->get<bool>() : found->is_number() && found->get<double>() != 0;
    }

    // "2026-12-25 20:57:48 +0000": lsar gives the stored DOS fields as a time of the
    // local zone, so its first 19 characters are the clock as the archive read it.
    std::string member_date(nlohmann::json const& entry)
    {
        auto found = entry.find("XADLastModificationDate");
        if (found == entry.end() || !found->is_string())
            return "";
        std::string text = found->get<std::string>();
        return text.size() >= 19 ? text.substr(0, 19) : "";
    }

    // The members in the order unar writes their contents: lsar's order, without
    // folders, links and resource forks, which have none.
    std::optional<std::string> parse_listing(std::string const& output, ArchiveLimits const& limits,
        ArchiveListing& listing)
    {
        // The last argument turns off exceptions for bad syntax, which shows up as a discarded
        // value instead.
        nlohmann::json document = nlohmann::json::parse(output, nullptr, false);
        if (document.is_discarded() || !document.is_object())
            return "lsar gave no listing";
        // Tested before the contents, so a listing that carries an error is refused even if it has
        // members.
        if (document.contains("lsarError"))
            return "lsar cannot read it";
        if (auto name = document.find("lsarFormatName"); name != document.end() && name->is_string())
            listing.format = name->get<std::string>();
        auto contents = document.find("lsarContents");
        if (contents == document.end() || !contents->is_array())
            return "lsar gave no listing";
        for (nlohmann::json const& entry : *contents) {
            if (!entry.is_object())
                return "lsar gave no listing";
            // These entries must be left out here because they take no part in the stream:
            // counting one with a size would shift the border of each member after it.
            if (flag(entry, "XADIsDirectory") || flag(entry, "XADIsLink") || flag(entry, "XADIsResourceFork"))
                continue;
            // Tested only when a further member turns up, so an archive with exactly the limit is
            // not marked as cut. unar still writes the contents of the members left out here.
            if (listing.members.size() == limits.members) {
                listing.cut_at_member_limit = true;
                break;
            }
            // A negative, fractional or missing size fails the whole listing. Skipping just that
            // member would leave the splitter without a border for the ones behind it.
            auto name = entry.find("XADFileName");
            auto size = entry.find("XADFileSize");
            if (name == entry.end() || !name->is_string() || size == entry.end() || !size->is_number_unsigned())
                return "lsar gave a member without a name or a size";
            Member member;
            member.path.bytes = stored_bytes(name->get<std::string>());
            member.size = size->get<std::uint64_t>();
            member.date = member_date(entry);
            member.stored_crc = stored_crc(entry);
            listing.members.push_back(std::move(member));
        }
        return std::nullopt;
    }

    // Splits unar's output, the members' contents one after the other, by the sizes of
    // the listing, through each member's checksums.
    class ContentSplitter {
    public:
        // The listing must already hold its members, and all three arguments are kept by
        // reference, so they must outlive the splitter. Starting at once also completes empty
        // members at the front, even if no output ever comes.
        ContentSplitter(ArchiveListing& listing, ArchiveLimits const& limits, MemberKept const& keep)
            : m_listing(listing)
            , m_limits(limits)
            , m_keep(keep)
        {
            start_member();
        }

        // Pieces need not match members. With sizes 3, 0 and 4 and the pieces "abcde" and "fg",
        // the first member gets "abc", the second is finished empty, and the third gets "de" and
        // then "fg".
        void take(std::string_view piece)
        {
            while (!piece.empty()) {
                if (m_index >= m_listing.members.size()) {
                    // Bytes past the last member are only counted, for all_taken().
                    m_surplus += piece.size();
                    return;
                }
                // Compared in 64 bits, as a member may be larger than size_t holds; the result is
                // at most the piece's size and fits.
                std::size_t part = static_cast<std::size_t>(std::min<std::uint64_t>(m_left, piece.size()));
                m_checksums.add(piece.substr(0, part));
                // Only the first kept_bytes bytes are kept, while the checksums cover the whole
                // member. The kept text never grows past the limit, so the subtraction cannot
                // wrap.
                if (m_kept != nullptr)
                    m_kept->append(piece.substr(0, std::min(part, m_limits.kept_bytes - m_kept->size())));
                m_left -= part;
                piece.remove_prefix(part);
                finish_members();
            }
        }

        // True when the output held every member's contents and nothing more.
        bool all_taken() const { return m_index == m_listing.members.size() && m_surplus == 0; }

        // The members from the one being read on have no checksums.
        void cut()
        {
            // Moving the index to the end without finishing the current member leaves its
            // checksums empty. Contents already kept from it stay in the listing.
            m_kept = nullptr;
            m_index = m_listing.members.size();
        }

    private:
        void start_member()
        {
            m_kept = nullptr;
            finish_members();
        }

        void finish_members()
        {
            // Opens the current member if needed, returns while it still waits for bytes, and
            // otherwise stores its checksums and goes on. It loops because a run of empty members
            // has to be completed without any input.
            while (m_index < m_listing.members.size()) {
                Member& member = m_listing.members[m_index];
                if (!m_started) {
                    // Tells a member not yet begun from one with no bytes left, since m_left is 0
                    // in both cases.
                    m_started = true;
                    m_left = member.size;
                    m_checksums = ChecksumSet {};
                    if (m_keep && m_keep(member.path.bytes)) {
                        m_listing.kept.push_back(KeptMember { member.path.bytes, "" });
                        // Points into a vector that may move its items when it grows. That holds
                        // because the pointer is dropped at the member's end, before the next item
                        // is added.
                        m_kept = &m_listing.kept.back().contents;
                    }
                }
                if (m_left > 0)
                    return;
                member.checksums = m_checksums.finish();
                m_kept = nullptr;
                m_started = false;
                ++m_index;
            }
        }

        ArchiveListing& m_listing;
        ArchiveLimits const& m_limits;
        MemberKept const& m_keep;
        std::size_t m_index { 0 };
        bool m_started { false };
        std::uint64_t m_left { 0 };
        ChecksumSet m_checksums;
        std::string* m_kept { nullptr };
        std::uint64_t m_surplus { 0 };
    };

    platform::OsError write_whole_file(std::string const& name, std::string_view bytes)
    {
        platform::FileHandle file;
        if (platform::OsError error = file.open(name, platform::OpenMode::create))
            return error;
        if (platform::OsError error = file.write_all(bytes.data(), bytes.size()))
            return error;
        // The close is checked too, since a write error may appear only then, and the child must
        // find the file complete.
        return file.close();
    }

}

bool unar_installed(UnarSettings const& settings)
{
    // Only a failure to run the program counts; its exit status is not looked at.
    for (std::string const& program : { settings.lsar_program, settings.unar_program }) {
        platform::CapturedRun run;
        run.arguments = { program, "-v" };
        run.time_limit = settings.time_limit;
        platform::CapturedResult result;
        if (platform::run_captured(run, result) != 0)
            return false;
    }
    return true;
}

ArchiveListing read_archive_with_unar(std::string_view archive, std::string_view extension,
    ArchiveLimits const& limits, MemberKept const& keep, UnarSettings const& settings)
{
    ArchiveListing listing;
    platform::ScratchFolder scratch;
    if (platform::OsError error = scratch.create("boxindex-"))
        return failure(std::move(listing), "no scratch folder: " + std::string(platform::error_text(error)));
    // The copy's name is ours: only the extension comes from the image.
    std::string name = "archive";
    // ".ARC" gives "archive.ARC". An extension over 8 bytes or with a slash is left off, so the
    // copy cannot land outside the scratch folder.
    if (extension.size() <= 8 && extension.find('/') == std::string_view::npos)
        name += extension;
    if (platform::OsError error = write_whole_file(scratch.path() + "/" + name, archive))
        return failure(std::move(listing), "cannot copy it to the scratch folder: " + std::string(platform::error_text(error)));

    platform::CapturedRun run;
    // -nr keeps archives inside the archive packed, so they are listed as plain members. The same
    // option and encoding go to unar below, or the two runs would not match.
    run.arguments = { settings.lsar_program, "-j", "-nr", "-e", "latin1", name };
    run.working_directory = scratch.path();
    run.time_limit = settings.time_limit;
    run.output_limit = listing_output_limit;
    platform::CapturedResult result;
    if (platform::OsError error = platform::run_captured(run, result))
        return failure(std::move(listing), "cannot run " + settings.lsar_program + ": " + std::string(platform::error_text(error)));
    if (std::string cause = ended_cause(settings.lsar_program, result, settings.time_limit); !cause.empty())
        return failure(std::move(listing), cause);
    // Bad syntax does not throw, but reading values out of the document still may.
    try {
        if (std::optional<std::string> cause = parse_listing(result.output, limits, listing))
            return failure(std::move(listing), *cause);
    } catch (nlohmann::json::exception const&) {
        return failure(std::move(listing), "lsar gave a listing it cannot have meant");
    }
    // The listing text may be many megabytes and is no longer needed while the contents are read.
    result.output.clear();

    // Built only now that the members are listed; none may be added or removed until the run is
    // over.
    ContentSplitter splitter(listing, limits, keep);
    // "-o -" sends the contents to standard output, -q keeps messages out of them, and "-k skip"
    // leaves out resource forks, as parse_listing does.
    run.arguments = { settings.unar_program, "-o", "-", "-q", "-nr", "-k", "skip", "-e", "latin1", name };
    run.output_limit = static_cast<std::size_t>(limits.bytes_read);
    run.output_sink = [&splitter](std::string_view piece) { splitter.take(piece); };
    if (platform::OsError error = platform::run_captured(run, result))
        return failure(std::move(listing), "cannot run " + settings.unar_program + ": " + std::string(platform::error_text(error)));
    // Unlike for lsar, reaching the output limit is not a failure here: the members read whole
    // keep their checksums. It must be tested before ended_cause, which would give it as an error.
    if (result.ended_by_output_limit) {
        splitter.cut();
        listing.cut_at_byte_limit = true;
    } else if (std::string cause = ended_cause(settings.unar_program, result, settings.time_limit); !cause.empty()) {
        return failure(std::move(listing), cause);
    } else if (!splitter.all_taken() && !listing.cut_at_member_limit) {
        return failure(std::move(listing), "unar's output does not match lsar's listing");
    }
    for (Member const& member : listing.members) {
        // Only CRC-32 values, 8 digits long, are compared; a CRC-16 is passed over, as is a member
        // the byte limit left without checksums. The texts are compared as they are, so both must
        // use lower-case hex.
        if (member.stored_crc.size() == 8 && !member.checksums.crc32.empty() && member.stored_crc != member.checksums.crc32)
            return failure(std::move(listing), "a member does not match its CRC: " + member.path.bytes);
    }
    listing.outcome = ArchiveOutcome::read;
    return listing;
}

}

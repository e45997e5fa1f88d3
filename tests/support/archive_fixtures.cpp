/*
 * Builds archives in memory for tests by two routes. One writes the files to a scratch folder,
 * runs an external archiver there through the shell and reads back what it leaves. The other lays
 * out ZIP bytes by hand through write_zip, which takes data already stored or deflated and writes
 * the method, checksum and unpacked size it is given without comparing them with that data.
 */
#include "tests/support/archive_fixtures.h"

#include "tests/support/run_program.h"

#include <stdexcept>

namespace suite_test {

namespace {

    // Least significant byte first, whatever the host's byte order; bits above the low 16 are
    // dropped silently. put32 and put64 build on this.
    void put16(std::string& out, std::uint32_t value)
    {
        out += static_cast<char>(value & 0xff);
        out += static_cast<char>((value >> 8) & 0xff);
    }
    void put32(std::string& out, std::uint32_t value)
    {
        put16(out, value & 0xffff);
        put16(out, value >> 16);
    }
    void put64(std::string& out, std::uint64_t value)
    {
        put32(out, static_cast<std::uint32_t>(value));
        put32(out, static_cast<std::uint32_t>(value >> 32));
    }

    // The CRC-32 of ZIP, bit by bit: fixtures are small.
    std::uint32_t crc32_of(std::string_view bytes)
    {
        std::uint32_t crc = 0xffffffff;
        for (unsigned char c : bytes) {
            crc ^= c;
            // 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so the
            // polynomial is mixed in without a branch.
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1)));
        }
        return ~crc;
    }

    // 1994-03-05 12:34:56 as DOS packs it.
    constexpr std::uint32_t dos_time = (12 << 11) | (34 << 5) | (56 / 2);
    // Years count from 1980 above bit 8, the month from bit 5: 14 * 512 + 3 * 32 + 5 = 7269. The
    // moment equals archive_member_date, but nothing ties the constants together.
    constexpr std::uint32_t dos_date = ((1994 - 1980) << 9) | (3 << 5) | 5;

    struct ZipMember {
        std::string name;
        std::string data; // as stored
        // 0 for stored, 8 for deflate; it must suit the form data is in.
        std::uint16_t method;
        std::uint32_t crc;
        // The unpacked size the headers state; the packed size is taken from data instead.
        std::uint64_t size;
    };

    // Local headers and data go to zip while the central entries gather in directory, appended
    // after the last member. Offsets are 32 bits and the member count 16, with no ZIP64 end
    // record, so the archive must stay within those.
    std::string write_zip(std::vector<ZipMember> const& members)
    {
        std::string zip;
        std::string directory;
        for (ZipMember const& member : members) {
            // 0xffffffff itself is the mark for "see the extra field", hence >= here. One large
            // size moves both there.
            bool zip64 = member.size >= 0xffffffffu || member.data.size() >= 0xffffffffu;
            std::string extra;
            if (zip64) {
                put16(extra, 0x0001);
                put16(extra, 16);
                // Unpacked size first, then packed: the reverse of their order in the header
                // below.
                put64(extra, member.size);
                put64(extra, member.data.size());
            }
            // Taken before the local header is appended, so it is where that header starts.
            auto offset = static_cast<std::uint32_t>(zip.size());
            // Both headers share most fields in the same order; the central one adds a version
            // before them and placement fields after.
            for (bool central : { false, true }) {
                std::string& out = central ? directory : zip;
                put32(out, central ? 0x02014b50 : 0x04034b50);
                if (central)
                    put16(out, 45);
                put16(out, zip64 ? 45 : 20);
                put16(out, 0);
                put16(out, member.method);
                put16(out, dos_time);
                put16(out, dos_date);
                put32(out, member.crc);
                put32(out, zip64 ? 0xffffffffu : static_cast<std::uint32_t>(member.data.size()));
                put32(out, zip64 ? 0xffffffffu : static_cast<std::uint32_t>(member.size));
                put16(out, static_cast<std::uint32_t>(member.name.size()));
                put16(out, static_cast<std::uint32_t>(extra.size()));
                if (central) {
                    // Comment length, disk number and internal attributes, then the external
                    // attributes and the local header's offset.
                    put16(out, 0);
                    put16(out, 0);
                    put16(out, 0);
                    put32(out, 0);
                    put32(out, offset);
                }
                out += member.name;
                out += extra;
            }
            // The data must directly follow the local header; the central pass in between touches
            // only directory.
            zip += member.data;
        }
        auto directory_offset = static_cast<std::uint32_t>(zip.size());
        zip += directory;
        // The end record: disk numbers, member count for this disk and in total, directory size
        // and offset, empty comment. With no members it is the whole archive, 22 bytes.
        put32(zip, 0x06054b50);
        put16(zip, 0);
        put16(zip, 0);
        put16(zip, static_cast<std::uint32_t>(members.size()));
        put16(zip, static_cast<std::uint32_t>(members.size()));
        put32(zip, static_cast<std::uint32_t>(directory.size()));
        put32(zip, directory_offset);
        put16(zip, 0);
        return zip;
    }

    // Deflate with the fixed codes: a literal zero, then matches of 258 bytes at
    // distance 1, eight of which fill 13 bytes exactly, so the stream is one pattern.
    std::string zeros_deflated(std::uint64_t unpacked_size)
    {
        std::string out;
        std::uint32_t bits = 0;
        int count = 0;
        auto put_bits = [&](std::uint32_t value, int length) { // least significant bit first
            for (int at = 0; at < length; ++at) {
                bits |= ((value >> at) & 1) << count;
                if (++count == 8) {
                    out += static_cast<char>(bits);
                    bits = 0;
                    count = 0;
                }
            }
        };
        auto put_code = [&](std::uint32_t code, int length) { // Huffman codes go most significant bit first
            for (int at = length - 1; at >= 0; --at)
                put_bits((code >> at) & 1, 1);
        };
        put_bits(1, 1); // the last block
        put_bits(1, 2); // fixed codes
        put_code(0x30, 8); // literal 0
        // Whole matches only, so the result may overshoot: 1000 asked gives one literal and four
        // matches, 1033 bytes. Sizes 0 and 1 both give one byte.
        for (std::uint64_t done = 1; done < unpacked_size; done += 258) {
            // Fixed codes for 280 to 287 run from 0xc0, so 285 is 0xc5; it takes no extra bits.
            put_code(0xc5, 8); // length 258: code 285
            put_code(0, 5); // distance 1
        }
        put_code(0, 7); // end of block
        // The last partial byte goes out with its unused high bits zero.
        if (count > 0)
            out += static_cast<char>(bits);
        return out;
    }

    // names arrives already quoted. Every command writes a file called "out." plus an extension,
    // which make_archive searches for.
    std::string archiver_command(ArchiveKind kind, std::string const& names)
    {
        switch (kind) {
        case ArchiveKind::zip_stored:
            return "zip -q -0 -X out.zip " + names;
        case ArchiveKind::zip_deflated:
            return "zip -q -9 -X out.zip " + names;
        case ArchiveKind::zip_deflate64:
            return "7zz a -bd -tzip -mm=Deflate64 out.zip " + names + " >/dev/null";
        case ArchiveKind::lha:
            return "lha a out.lzh " + names + " >/dev/null";
        case ArchiveKind::arj:
            return "arj a out.arj " + names + " >/dev/null";
        case ArchiveKind::arc:
            return "arc a out.arc " + names + " >/dev/null";
        case ArchiveKind::seven_zip:
            return "7zz a -bd out.7z " + names + " >/dev/null";
        }
        return "";
    }

}

std::string_view archive_kind_name(ArchiveKind kind)
{
    // Indexed by the enumerator's value, so the order must follow ArchiveKind; the same holds for
    // the extensions below.
    constexpr std::string_view names[] = { "zip stored", "zip deflated", "zip deflate64", "lha", "arj", "arc", "7z" };
    return names[static_cast<int>(kind)];
}

std::string_view archive_extension(ArchiveKind kind)
{
    constexpr std::string_view extensions[] = { ".ZIP", ".ZIP", ".ZIP", ".LZH", ".ARJ", ".ARC", ".7Z" };
    return extensions[static_cast<int>(kind)];
}

std::string make_archive(ArchiveKind kind, std::vector<File> const& files)
{
    ScratchDir scratch;
    std::string names;
    for (File const& file : files) {
        std::filesystem::path path = scratch / file.name;
        std::filesystem::create_directories(path.parent_path());
        write_file(path, file.bytes);
        // Quoted for the shell, so a name may hold spaces but must not hold a single quote.
        names += " '" + file.name + "'";
    }
    // The dates are set before the archiver runs, since it records the times it finds on the
    // files.
    std::string line = "touch -d '" + std::string(archive_member_date) + "'" + names + " && "
        + archiver_command(kind, names);
    RunResult result = run_shell(scratch.path(), line);
    if (result.status != 0)
        throw std::runtime_error("cannot make the archive: " + line + "\n" + result.errors);
    // The inputs lie in the same folder, so no top-level file name may start with "out.".
    for (auto const& entry : std::filesystem::directory_iterator(scratch.path())) {
        if (entry.path().filename().string().starts_with("out."))
            return read_file(entry.path());
    }
    throw std::runtime_error("the archiver made no archive: " + line);
}

std::string zip_claiming(std::string_view name, std::uint64_t claimed_size, std::uint64_t unpacked_size)
{
    // The member really unpacks to zeros; claimed_size reaches only the headers, and the checksum
    // is a plain 0, not calculated.
    return write_zip({ ZipMember { std::string(name), zeros_deflated(unpacked_size), 8, 0, claimed_size } });
}

std::string stored_zip(std::vector<File> const& files)
{
    std::vector<ZipMember> members;
    for (File const& file : files)
        members.push_back(ZipMember { file.name, file.bytes, 0, crc32_of(file.bytes), file.bytes.size() });
    return write_zip(members);
}

}

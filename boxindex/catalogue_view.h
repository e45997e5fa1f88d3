#pragma once
// A catalogue as the exports read it: plain values, filled by one query and written by
// each export format in turn. Every text is UTF-8 as the catalogue holds it; checksums
// are lower-case hexadecimal; an empty text or an empty optional is a value the
// catalogue does not hold (a folder has no image checksums, a file outside an archive
// no members).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace boxindex {

// Where a description came from: an entry of a BBS list, or a file inside an archive
// (FILE_ID.DIZ).
struct DescriptionView {
    std::string text;
    std::string source_kind; // "list" or "archive"
    std::string source_name; // the list's name, or the member's path in the archive
};

struct MemberView {
    std::string path;
    std::optional<std::uint64_t> size;
    std::string date; // YYYY-MM-DD HH:MM:SS as the archive stores it, or empty
    std::string stored_crc; // the CRC the archive itself holds
    std::string crc32;
    std::string md5;
    std::string sha1;
};

struct FileView {
    std::string path; // on the volume, directories joined by '/'
    std::string name_field; // the 8.3 name field as vollist writes it: "NAME    .EXT"
    std::string long_name;
    std::uint64_t size { 0 };
    std::string date; // YYYY-MM-DD
    std::string time; // HH:MM:SS
    std::string attributes; // the letters of the attributes set: R H S A
    std::string crc32;
    std::string md5;
    std::string sha1;
    std::string archive_format;
    std::vector<MemberView> members;
    // In order of precedence: the first is the one shown as the file's description.
    std::vector<DescriptionView> descriptions;
};

struct VolumeView {
    std::string image_name; // the image file's name without extension: the volume's name
    std::string image_path;
    std::string label;
    std::string serial;
    std::string file_system;
    std::optional<std::uint64_t> image_size;
    std::string crc32;
    std::string md5;
    std::string sha1;
    std::string charset;
    std::string added_at;
    std::vector<FileView> files;
};

struct CatalogueView {
    std::string name; // the catalogue file's name, as the title of a page or a DAT
    std::vector<VolumeView> volumes;
};

// The name a volume is shown by: its label, else the image's name.
inline std::string const& shown_volume_name(VolumeView const& volume)
{
    return volume.label.empty() ? volume.image_name : volume.label;
}

}

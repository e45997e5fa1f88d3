#pragma once
// The catalogue's things as the program's parts pass them to each other: a volume (one
// image or folder), a file on it, an archive member. Text read from an image or a list
// travels as both its UTF-8 form and the bytes it was decoded from.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace boxindex {

struct CatalogueText {
    std::string text;  // UTF-8
    std::string bytes; // as read
};

// The hex digits (lower case) of each checksum; empty where it was not computed.
struct Checksums {
    std::string crc32;
    std::string md5;
    std::string sha1;
};

struct Volume {
    CatalogueText image_name; // the image file's name without its extension
    CatalogueText image_path; // as given on the command line
    std::optional<CatalogueText> label;
    std::optional<std::uint32_t> serial;
    std::string file_system; // "FAT12", "FAT16", "FAT32", "exFAT", "ISO 9660", "folder"
    std::uint64_t image_size { 0 };
    Checksums checksums;
    std::string charset;
};

struct Member {
    CatalogueText path;
    std::uint64_t size { 0 };
    std::string date; // "YYYY-MM-DD HH:MM:SS" where the archive stores one
    std::string stored_crc;
    Checksums checksums;
};

// The description an archive carries for itself (FILE_ID.DIZ and its kin).
struct ArchiveDescription {
    CatalogueText member_path;
    CatalogueText text;
};

struct File {
    CatalogueText path;       // on the volume, directories separated by '/', no leading '/'
    CatalogueText name_field; // "NAME    .EXT", as the directory listings give it
    std::optional<CatalogueText> long_name;
    std::uint64_t size { 0 };
    std::string date; // "YYYY-MM-DD" as stored; empty when none is stored
    std::string time; // "HH:MM:SS"
    std::uint32_t attributes { 0 }; // the FAT attribute bits: 0x01 read-only, 0x02 hidden, 0x04 system, 0x20 archive
    Checksums checksums;
    std::optional<std::string> archive_format;
    std::vector<Member> members; // of an archive that could be read
    std::optional<ArchiveDescription> archive_description;
};

}

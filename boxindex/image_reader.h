#pragma once
// Reads the volume on a diskette or CD-ROM image through The Sleuth Kit's library (FAT12,
// FAT16, FAT32, exFAT and ISO 9660 with Joliet names): its label, serial number and file
// system, and every file of every directory. Deleted entries, volume labels and the
// library's own virtual files ($FAT1, $OrphanFiles, ...) are no files of the volume.
#include "boxindex/catalogue_types.h"
#include "boxindex/charsets.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace boxindex {

// Where the library reads the image's bytes: the bytes held in memory, or a function that
// reads at an offset (giving the count read, short at the end, or -1 on a failure).
struct ImageData {
    std::uint64_t size { 0 };
    std::string_view bytes; // the whole image when it is held in memory
    std::function<std::int64_t(std::uint64_t offset, char* buffer, std::size_t size)> read_at;
};

struct ImageContents {
    std::optional<CatalogueText> label;
    std::optional<std::uint32_t> serial;
    std::string file_system;
    std::vector<File> files;
    std::size_t invalid_names { 0 }; // names with bytes the charset does not define
};

// Reads a file's bytes at an offset, as ImageData::read_at does.
using FileBytesReader = std::function<std::int64_t(std::uint64_t offset, char* buffer, std::size_t size)>;
// Given each file of the volume as it is listed, with its size and a reader of its bytes
// (valid during the call), to fill in what its contents tell (checksums, members).
using FileContentsVisitor = std::function<void(File& file, std::uint64_t size, FileBytesReader const& read)>;

// Reads images one after another, keeping the library's 2 MB read cache from one image to
// the next: made anew for each, it would cost as much as hashing a diskette (the add
// benchmark's goal of 1.2x sha1sum).
class ImageReader {
public:
    ImageReader();
    ~ImageReader();
    ImageReader(ImageReader const&) = delete;
    ImageReader& operator=(ImageReader const&) = delete;

    // Reads the image into contents. On a failure gives the cause ("damaged: ...", "not
    // a FAT or ISO 9660 file system") and false; contents are then of no use.
    [[nodiscard]] bool read(ImageData const& data, Decoder& decoder, ImageContents& contents, std::string& cause,
        FileContentsVisitor const& visit = {});

private:
    struct Library;
    std::unique_ptr<Library> m_library;
};

// The name field the directory listings give a name that has no short form of its own
// (exFAT, Joliet, a folder's file): up to 8 bytes of the name before its last period,
// blank-filled, a period, and up to 3 bytes of what follows it.
std::string name_field_of(std::string_view name);

}

#pragma once
// What add reads for each name on its command line: an image file, read whole once (its
// SHA-1, then its file system from the same bytes), or a folder that stands for a
// diskette, whose files are listed as its volume's files.
#include "boxindex/catalogue_types.h"
#include "boxindex/charsets.h"
#include "boxindex/image_reader.h"
#include "platform/file_handle.h"

#include <cstdint>
#include <string>

namespace boxindex {

// Images up to this size are held in memory while they are read; larger ones (CD-ROM
// images) are read twice from the file, so that memory stays flat (the add benchmark's
// goal of 64 MB at any count).
constexpr std::uint64_t image_held_in_memory = 16u << 20;

struct ImageFile {
    platform::FileHandle file;
    std::uint64_t size { 0 };
    Checksums checksums; // of the image file
    ImageData data;
};

enum class ItemKind { image, folder };

// Opens the name read-only: an image, or a folder (kind tells). A name that leads to
// neither, or cannot be opened, gives the host's cause.
[[nodiscard]] bool open_item(std::string const& path, ItemKind& kind, ImageFile& image, std::string& cause);

// Reads every byte of the opened image for its checksums; the bytes stay in held (reused
// from image to image) when the image is small enough, and image.data is set to read it.
[[nodiscard]] bool hash_image(ImageFile& image, std::string& held, std::string& cause);

// The files of a folder and its subfolders, their names decoded with decoder; sha1 is
// that of the listing (path, size, date and time of each file).
[[nodiscard]] bool read_folder(std::string const& path, Decoder& decoder, ImageContents& contents,
    std::uint64_t& size, std::string& sha1, std::string& cause);

// The name a volume takes from its image: the file's name without its directories and
// its extension, or the folder's name.
std::string volume_name_of_path(std::string const& path, ItemKind kind);

}

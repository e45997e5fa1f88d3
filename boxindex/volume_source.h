#pragma once
// What add reads for each name on its command line: an image file, read whole once for
// its SHA-1 and then in part for its file system, or a folder that stands for a
// diskette, whose files are listed as its volume's files.
#include "boxindex/catalogue_types.h"
#include "boxindex/charsets.h"
#include "boxindex/image_reader.h"
#include "platform/file_handle.h"

#include <cstdint>
#include <string>

namespace boxindex {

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

// Reads every byte of the opened image for its checksums, a piece at a time (piece is the
// buffer, kept from image to image), and sets image.data to read the image from its
// file: the image library reads only the sectors that hold the file system and the
// files it is asked for.
[[nodiscard]] bool hash_image(ImageFile& image, std::string& piece, std::string& cause);

// The files of a folder and its subfolders, their names decoded with decoder; sha1 is
// that of the listing (path, size, date and time of each file).
[[nodiscard]] bool read_folder(std::string const& path, Decoder& decoder, ImageContents& contents,
    std::uint64_t& size, std::string& sha1, std::string& cause);

// The name a volume takes from its image: the file's name without its directories and
// its extension, or the folder's name.
std::string volume_name_of_path(std::string const& path, ItemKind kind);

}

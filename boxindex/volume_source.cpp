/*
 * Turns a path into either an opened image or a listed folder, and derives checksums, a file list
 * and a volume name from it. open_item comes first, since the kind it reports decides what
 * follows: hash_image works on the file it left open in the ImageFile, while read_folder starts
 * again from the path. Failures come back as false with a cause in words, and the caller does the
 * reporting.
 */
#include "boxindex/volume_source.h"

#include "boxindex/checksums.h"
#include "platform/directory_listing.h"
#include "platform/host_error.h"
#include "platform/local_time.h"

#include <algorithm>
#include <vector>

namespace boxindex {

namespace {

    // Hashing reads an image in pieces of this size, which stay in the processor's cache
    // between the read and the hash: a whole diskette at once does not, and costs a
    // third more (the add benchmark's goal of 1.2x sha1sum).
    constexpr std::size_t hashing_piece = 64u << 10;
    // read_folder starts at depth 0, so a folder 64 levels below it is still listed and one at 65
    // fails the whole listing. This bounds the recursion.
    constexpr int deepest_folder = 64;

    std::string os_cause(platform::OsError error) { return std::string(platform::error_text(error)); }

    // Keeps the last two decimal digits, padded with a zero: 7 gives "07". Meant for values from 0
    // to 99.
    std::string two_digits(int value)
    {
        return { static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10) };
    }

    // Appends the files under folder to contents, depth first. folder is the path the host opens;
    // relative is the same place seen from the top folder and is empty there. The first failure at
    // any depth stops the whole walk, leaving in contents the files met so far.
    bool list_folder(std::string const& folder, std::string const& relative, Decoder& decoder, int depth,
        ImageContents& contents, std::string& cause)
    {
        if (depth > deepest_folder) {
            cause = "its folders go deeper than " + std::to_string(deepest_folder);
            return false;
        }
        std::vector<platform::DirectoryEntry> entries;
        if (platform::OsError error = platform::list_directory(folder, entries); error != 0) {
            cause = "cannot list " + folder + ": " + os_cause(error);
            return false;
        }
        // Sorting by name makes the order independent of the host's listing order; read_folder
        // hashes the files in this order, so its SHA-1 depends on it.
        std::sort(entries.begin(), entries.end(),
            [](platform::DirectoryEntry const& a, platform::DirectoryEntry const& b) { return a.name < b.name; });
        for (platform::DirectoryEntry const& entry : entries) {
            std::string path = relative.empty() ? entry.name : relative + "/" + entry.name;
            // A folder adds no entry of its own: it shows only in the paths of its files, so an
            // empty one leaves no trace.
            if (entry.is_directory) {
                if (!list_folder(folder + "/" + entry.name, path, decoder, depth + 1, contents, cause))
                    return false;
                continue;
            }
            File file;
            file.path.bytes = path;
            // Only the decoding of the path is counted. The name field and the long name come from
            // the same entry, and counting them too would count one file more than once.
            if (!decoder.decode(path, file.path.text))
                ++contents.invalid_names;
            file.name_field.bytes = name_field_of(entry.name);
            (void)decoder.decode(file.name_field.bytes, file.name_field.text);
            // A name the field cannot hold whole is kept as the file's long name.
            std::string short_form = file.name_field.bytes.substr(0, file.name_field.bytes.find_first_of(" ."));
            // The extension is taken from offset 9, after eight name places and a dot: a field
            // "README  .TXT" gives "README" and "TXT", joined as "README.TXT". A field shorter
            // than nine bytes would make substr throw.
            std::string extension = file.name_field.bytes.substr(9);
            // For an all-blank extension find_last_not_of gives npos, and npos + 1 wraps to 0, so
            // everything is erased and no dot is added below.
            extension.erase(extension.find_last_not_of(' ') + 1);
            if (!extension.empty())
                short_form += "." + extension;
            if (short_form != entry.name) {
                CatalogueText long_name;
                long_name.bytes = entry.name;
                (void)decoder.decode(entry.name, long_name.text);
                file.long_name = long_name;
            }
            file.size = entry.size;
            platform::LocalTime time;
            // When the time cannot be converted, date and time are left as File starts them and
            // the file is still listed.
            if (platform::local_time_of(entry.modified, time)) {
                file.date = std::to_string(time.year) + "-" + two_digits(time.month) + "-" + two_digits(time.day);
                file.time = two_digits(time.hour) + ":" + two_digits(time.minute) + ":" + two_digits(time.second);
            }
            contents.files.push_back(std::move(file));
        }
        return true;
    }

}

bool open_item(std::string const& path, ItemKind& kind, ImageFile& image, std::string& cause)
{
    platform::OsError error = image.file.open(path, platform::OpenMode::read_positioned);
    // A folder is recognised by two signs together: opening it as a file is denied, and listing it
    // succeeds. When the listing fails too, error still holds the first cause, and that is the one
    // reported below.
    if (error != 0 && platform::failure_kind(error) == platform::FailureKind::access_denied) {
        std::vector<platform::DirectoryEntry> entries;
        if (platform::list_directory(path, entries) == 0) {
            kind = ItemKind::folder;
            return true;
        }
    }
    if (error == platform::not_a_regular_file) {
        cause = "not a diskette image: a pipe or a device that only streams";
        return false;
    }
    if (error == 0)
        error = image.file.size(image.size);
    if (error != 0) {
        cause = os_cause(error);
        return false;
    }
    kind = ItemKind::image;
    return true;
}

// Needs image.file open and image.size set, as open_item leaves them for an image. On failure
// image.checksums and image.data keep what they held before.
bool hash_image(ImageFile& image, std::string& piece, std::string& cause)
{
    ChecksumSet checksums;
    piece.resize(hashing_piece);
    for (std::uint64_t offset = 0; offset < image.size;) {
        std::size_t count = 0;
        if (platform::OsError error = image.file.read_at(offset, piece.data(), piece.size(), count); error != 0) {
            cause = os_cause(error);
            return false;
        }
        // A file that yields no more bytes before image.size is reached ends the loop here; offset
        // would otherwise stand still and the loop never finish.
        if (count == 0)
            break;
        // A read may return fewer bytes than asked, so only count bytes of the buffer are hashed
        // and offset moves on by the same number.
        checksums.add(std::string_view(piece.data(), count));
        offset += count;
    }
    image.checksums = checksums.finish();
    image.data = ImageData {};
    image.data.size = image.size;
    // The reader keeps a pointer to image.file, so image must stay at the same address, with its
    // file open, for as long as image.data is read from.
    platform::FileHandle* file = &image.file;
    image.data.read_at = [file](std::uint64_t offset, char* buffer, std::size_t size) -> std::int64_t {
        std::size_t count = 0;
        if (file->read_at(offset, buffer, size, count) != 0)
            return -1;
        return static_cast<std::int64_t>(count);
    };
    return true;
}

// The SHA-1 covers one line per file, such as "DOCS/A.TXT", tab, "120", tab, "1990-05-01
// 10:20:30". The files' contents are not read, and changing the line's form would change the sum
// of every folder. When the listing fails, size and sha1 are left untouched.
bool read_folder(std::string const& path, Decoder& decoder, ImageContents& contents, std::uint64_t& size,
    std::string& sha1, std::string& cause)
{
    contents = ImageContents {};
    contents.file_system = "folder";
    if (!list_folder(path, "", decoder, 0, contents, cause))
        return false;
    Sha1 listing;
    size = 0;
    for (File const& file : contents.files) {
        size += file.size;
        listing.add(file.path.bytes + "\t" + std::to_string(file.size) + "\t" + file.date + " " + file.time + "\n");
    }
    sha1 = listing.hex_digest();
    return true;
}

std::string volume_name_of_path(std::string const& path, ItemKind kind)
{
    std::string name = path;
    // Trailing slashes go first, or "disks/BOX1/" would give an empty name instead of "BOX1". The
    // size test keeps the root "/" as it is.
    while (name.size() > 1 && name.back() == '/')
        name.pop_back();
    std::size_t slash = name.rfind('/');
    if (slash != std::string::npos && name.size() > 1)
        name = name.substr(slash + 1);
    if (kind == ItemKind::image) {
        std::size_t dot = name.rfind('.');
        // Only the last extension is cut: "disk.tar.img" gives "disk.tar". A dot in first place is
        // kept, since cutting there would leave no name.
        if (dot != std::string::npos && dot > 0)
            name.resize(dot);
    }
    return name;
}

}

/*
 * Opens an image as a FAT, exFAT or ISO 9660 file system through The Sleuth Kit and lists its
 * files with names, sizes, times and attributes, along with the volume's label and serial. One
 * Walk carries the state shared by the recursion through the directories. On FAT volumes each
 * entry is also read raw from the image, at an offset worked out from the boot sector, so the boot
 * sector must be parsed before the walk starts. The first damage found ends the read with false
 * and a cause, and contents may then be partly filled.
 */
#include "boxindex/image_reader.h"

#include "boxindex/boot_sectors.h"
#include "platform/local_time.h"

#include <tsk/libtsk.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <set>
#include <string_view>

namespace boxindex {

namespace {

    // Deeper directory trees than this are taken for a loop in a damaged image.
    constexpr int deepest_directory = 64;
    constexpr unsigned sector_size = 512;
    // ISO 9660 puts its first volume descriptor in sector 16, of 2048 bytes each: byte 32768.
    constexpr std::uint64_t iso_descriptor_offset = 16 * 2048;

    // The library reads through this; its first member is what the library sees.
    struct ExternalImage {
        // read_external casts the library's pointer back to the whole struct, which works only
        // while this member sits at offset zero.
        TSK_IMG_INFO info;
        ImageData const* data;
    };

    // Gives the bytes read, 0 from the end onward and -1 for a negative offset. A read across the
    // end is shortened: 1024 bytes asked at 1474048 of an image of 1474560 give 512.
    ssize_t read_external(TSK_IMG_INFO* image, TSK_OFF_T offset, char* buffer, size_t size)
    {
        ImageData const& data = *reinterpret_cast<ExternalImage*>(image)->data;
        if (offset < 0)
            return -1;
        // Converted only after the sign test, as a negative offset would turn into a huge one.
        auto at = static_cast<std::uint64_t>(offset);
        if (at >= data.size)
            return 0;
        std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(size, data.size - at));
        // The image is either held in memory or fetched through read_at; filled bytes take
        // precedence.
        if (!data.bytes.empty()) {
            std::memcpy(buffer, data.bytes.data() + at, count);
            return static_cast<ssize_t>(count);
        }
        return static_cast<ssize_t>(data.read_at(at, buffer, count));
    }

    // The image belongs to the caller: nothing to free.
    void close_external(TSK_IMG_INFO*) { }
    void describe_external(TSK_IMG_INFO*, FILE*) { }

    // This deleter and the two after it let the handles close what they hold on every early
    // return.
    struct CloseFileSystem {
        void operator()(TSK_FS_INFO* file_system) const { tsk_fs_close(file_system); }
    };
    struct CloseDirectory {
        void operator()(TSK_FS_DIR* directory) const { tsk_fs_dir_close(directory); }
    };
    struct CloseFile {
        void operator()(TSK_FS_FILE* file) const { tsk_fs_file_close(file); }
    };
    using FileSystemHandle = std::unique_ptr<TSK_FS_INFO, CloseFileSystem>;
    using DirectoryHandle = std::unique_ptr<TSK_FS_DIR, CloseDirectory>;
    using LibraryFile = std::unique_ptr<TSK_FS_FILE, CloseFile>;

    std::string library_error()
    {
        char const* text = tsk_error_get();
        // The text is copied before the reset, which clears the library's own message.
        std::string message = text != nullptr ? text : "unknown failure";
        tsk_error_reset();
        return message;
    }

    // 7 gives "07". Meant for 0 to 99: a hundreds digit would be dropped.
    std::string two_digits(int value)
    {
        return { static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10) };
    }

    // Both spaces and zero bytes count as padding; spaces at the front or inside are kept.
    std::string_view trimmed_right(std::string_view text)
    {
        while (!text.empty() && (text.back() == ' ' || text.back() == '\0'))
            text.remove_suffix(1);
        return text;
    }

    // The library's own test takes exFAT for FAT as well, but exFAT entries have another layout,
    // which the raw entry reader must not be given.
    bool is_fat(TSK_FS_TYPE_ENUM type) { return TSK_FS_TYPE_ISFAT(type) && type != TSK_FS_TYPE_EXFAT; }

    // Mostly references to what the caller of read owns, so a Walk must not outlive that call.
    // Whether boot is set also tells the walk if it is on a FAT volume.
    struct Walk {
        TSK_FS_INFO* file_system;
        Decoder& decoder;
        ImageContents& contents;
        std::string& cause;
        std::optional<FatBootSector> boot; // FAT12, FAT16 and FAT32 only
        // The addresses of directories already entered; meeting one again means that the tree is
        // damaged.
        std::set<TSK_INUM_T> directories_seen;
        FileContentsVisitor const& visit;
    };

    // Keeps the stored bytes beside their text. A failed decode is counted and does not end the
    // walk; an entry without a long name is decoded twice, as field and as path, and can add two.
    CatalogueText decoded(Walk& walk, std::string_view bytes)
    {
        CatalogueText text;
        text.bytes = std::string(bytes);
        if (!walk.decoder.decode(bytes, text.text))
            ++walk.contents.invalid_names;
        return text;
    }

    // Anything short of the full size counts as a failure, so callers may index into bytes freely.
    bool read_bytes(TSK_FS_INFO* file_system, std::uint64_t offset, std::size_t size, std::string& bytes)
    {
        bytes.assign(size, '\0');
        return tsk_img_read(file_system->img_info, static_cast<TSK_OFF_T>(offset), bytes.data(), size)
            == static_cast<ssize_t>(size);
    }

    // The short-name entry as it is stored: the library's own names lose the bytes of a
    // DOS code page, and its times pass through the host's time zone.
    bool read_fat_entry_of(Walk& walk, TSK_INUM_T address, FatEntry& entry)
    {
        std::string bytes;
        // A FAT directory entry takes 32 bytes. boot must be set, as the offset is worked out from
        // it.
        if (!read_bytes(walk.file_system, fat_entry_offset(*walk.boot, address), 32, bytes)) {
            walk.cause = "damaged: cannot read a directory entry";
            return false;
        }
        entry = read_fat_entry(bytes);
        return true;
    }

    // "NAME.EXT" of a short name field "NAME    .EXT".
    std::string short_name(std::string_view field)
    {
        // Positions 0 to 7 hold the base, 8 the dot and 9 to 11 the extension. With a blank
        // extension the dot goes too: "README  .   " gives "README".
        std::string name(trimmed_right(field.substr(0, 8)));
        std::string_view extension = trimmed_right(field.substr(9, 3));
        if (!extension.empty())
            name.append(".").append(extension);
        return name;
    }

    // A name of the library's, in UTF-8 already: a long name, or a name on a file system
    // that keeps Unicode (exFAT, Joliet).
    CatalogueText unicode(std::string_view name) { return { std::string(name), std::string(name) }; }

    // True for at most one dot, with 1 to 8 characters before it and up to 3 after. "README.TXT"
    // fits; "a.tar.gz" does not, as its first and last dots differ. Case and character set are not
    // looked at.
    bool fits_short_form(std::string_view name)
    {
        std::size_t dot = name.rfind('.');
        std::size_t base = dot == std::string_view::npos ? name.size() : dot;
        std::size_t extension = dot == std::string_view::npos ? 0 : name.size() - dot - 1;
        return base >= 1 && base <= 8 && extension <= 3 && name.find('.') == dot;
    }

    // The root's path is empty, so paths have no leading slash: "DOS" in the root, then
    // "DOS/EDIT.COM".
    std::string joined(std::string const& directory, std::string_view name)
    {
        return directory.empty() ? std::string(name) : directory + "/" + std::string(name);
    }

    // A time the library made of a stored local time through the host's zone, given back
    // as the fields it was made of.
    void put_library_time(std::int64_t seconds, File& file)
    {
        platform::LocalTime time;
        // Zero means no time was stored; date and time then stay as they were.
        if (seconds == 0 || !platform::local_time_of(seconds, time))
            return;
        file.date = std::to_string(time.year) + "-" + two_digits(time.month) + "-" + two_digits(time.day);
        file.time = two_digits(time.hour) + ":" + two_digits(time.minute) + ":" + two_digits(time.second);
    }

    // What one directory entry gives, by the file system; component is the entry's name
    // in a path.
    bool describe_file(Walk& walk, TSK_FS_FILE const& entry, std::string const& directory_path,
        std::string const& directory_bytes, File& file, CatalogueText& component)
    {
        TSK_FS_NAME const& name = *entry.name;
        std::string_view library_name = name.name != nullptr ? name.name : "";
        // An entry without metadata counts as size 0 until a stored entry gives a better value.
        file.size = entry.meta != nullptr ? static_cast<std::uint64_t>(entry.meta->size) : 0;
        if (walk.boot) {
            FatEntry stored;
            if (!read_fat_entry_of(walk, name.meta_addr, stored))
                return false;
            // The library names a file with a long name by it, and keeps the short one apart.
            bool has_long_name = name.shrt_name != nullptr && name.shrt_name[0] != '\0';
            file.name_field = decoded(walk, stored.name_bytes);
            // The path uses the long name where there is one, while name_field keeps the short
            // one.
            component = has_long_name ? unicode(library_name) : decoded(walk, short_name(stored.name_bytes));
            if (has_long_name)
                file.long_name = unicode(library_name);
            file.attributes = stored.attributes;
            // FAT stores a size of 0 for directories, so theirs stays the one the library worked
            // out.
            if (name.type != TSK_FS_NAME_TYPE_DIR)
                file.size = stored.size;
            dos_stamp_text(stored.date, stored.time, file.date, file.time);
        } else {
            component = unicode(library_name);
            // These file systems have no short-name entry here, so the field is made from the
            // name. The full name is kept as the long one only when the short form cannot hold it.
            file.name_field = unicode(name_field_of(library_name));
            if (!fits_short_form(library_name))
                file.long_name = unicode(library_name);
            // The library keeps an ISO 9660 record's one time as its creation time.
            if (entry.meta != nullptr)
                put_library_time(entry.meta->mtime != 0 ? entry.meta->mtime : entry.meta->crtime, file);
        }
        // Text and bytes are joined side by side, so both forms of a path have the same parts.
        file.path = { joined(directory_path, component.text), joined(directory_bytes, component.bytes) };
        return true;
    }

    // A label that reads "NO NAME" is how FAT writes that there is none.
    void keep_label(Walk& walk, std::string_view bytes)
    {
        // Trimmed before the comparison, since the stored label is padded to its full width.
        std::string_view label = trimmed_right(bytes);
        if (label.empty() || label == "NO NAME")
            return;
        walk.contents.label = decoded(walk, label);
    }

    // Goes depth first, adding files in the order in which they are met. The root has depth 0 and
    // an empty path. On false, cause says what went wrong, and the callers above pass it on at
    // once.
    bool walk_directory(Walk& walk, TSK_INUM_T address, std::string const& path, std::string const& path_bytes, int depth)
    {
        // The set catches a directory that leads back to one already entered; the depth limit
        // catches a damaged tree that keeps giving new addresses. The limit is tested first, so an
        // address beyond it is not recorded.
        if (depth > deepest_directory || !walk.directories_seen.insert(address).second) {
            walk.cause = "damaged: its directories form a loop";
            return false;
        }
        DirectoryHandle directory { tsk_fs_dir_open_meta(walk.file_system, address) };
        if (directory == nullptr) {
            walk.cause = "damaged: cannot read the directory /" + path + ": " + library_error();
            return false;
        }
        std::size_t entries = tsk_fs_dir_getsize(directory.get());
        for (std::size_t at = 0; at < entries; ++at) {
            LibraryFile entry { tsk_fs_dir_get(directory.get(), at) };
            if (entry == nullptr || entry->name == nullptr)
                continue;
            TSK_FS_NAME const& name = *entry->name;
            std::string_view text = name.name != nullptr ? name.name : "";
            // Deleted entries are left out, and so are the virtual ones, which the library makes
            // up itself. "." and ".." must go, as following them would look like a loop.
            if ((name.flags & TSK_FS_NAME_FLAG_UNALLOC) != 0 || text == "." || text == ".."
                || name.type == TSK_FS_NAME_TYPE_VIRT || name.type == TSK_FS_NAME_TYPE_VIRT_DIR)
                continue;
            if (walk.boot) {
                FatEntry stored;
                if (!read_fat_entry_of(walk, name.meta_addr, stored))
                    return false;
                // A FAT label is stored as a directory entry but is no file. The first usable one
                // in the root is kept; others are passed over without being listed.
                if (stored.is_volume_label()) {
                    if (depth == 0 && !walk.contents.label)
                        keep_label(walk, stored.stored_name);
                    continue;
                }
            }
            File file;
            CatalogueText component;
            if (!describe_file(walk, *entry, path, path_bytes, file, component))
                return false;
            if (name.type == TSK_FS_NAME_TYPE_DIR) {
                // A directory is not listed itself. It shows only as the front part of its files'
                // paths, so an empty one leaves no trace.
                if (!walk_directory(walk, name.meta_addr, file.path.text, file.path.bytes, depth + 1))
                    return false;
                continue;
            }
            // Runs before the record is moved into the list. The reader borrows the library's open
            // file, which is closed when this entry is done, so a visitor must not keep it.
            if (walk.visit) {
                TSK_FS_FILE* library_file = entry.get();
                FileBytesReader read = [library_file](std::uint64_t offset, char* buffer, std::size_t size) {
                    return static_cast<std::int64_t>(tsk_fs_file_read(
                        library_file, static_cast<TSK_OFF_T>(offset), buffer, size, TSK_FS_FILE_READ_FLAG_NONE));
                };
                walk.visit(file, file.size, read);
            }
            walk.contents.files.push_back(std::move(file));
        }
        return true;
    }

    std::string file_system_name(TSK_FS_TYPE_ENUM type)
    {
        switch (type) {
        case TSK_FS_TYPE_FAT12:
            return "FAT12";
        case TSK_FS_TYPE_FAT16:
            return "FAT16";
        case TSK_FS_TYPE_FAT32:
            return "FAT32";
        case TSK_FS_TYPE_EXFAT:
            return "exFAT";
        // Only the FAT and ISO 9660 detectors are tried when an image is opened, so what is left
        // here is ISO 9660.
        default:
            return "ISO 9660";
        }
    }

}

// Always gives 12 characters: "setup.exe" becomes "setup   .exe" and "longfilename.html" becomes
// "longfile.htm". Case is kept.
std::string name_field_of(std::string_view name)
{
    std::size_t dot = name.rfind('.');
    // A dot at the front starts no extension, so ".profile" is all base and gives ".profile.   ".
    if (dot == 0)
        dot = std::string_view::npos;
    std::string_view base = name.substr(0, std::min(dot, name.size()));
    std::string_view extension = dot == std::string_view::npos ? std::string_view {} : name.substr(dot + 1);
    std::string field(base.substr(0, 8));
    field.resize(8, ' ');
    field += '.';
    field.append(extension.substr(0, 3));
    field.resize(12, ' ');
    return field;
}

struct ImageReader::Library {
    ExternalImage image;
};

// Left uninitialised: read() clears what the library reads before it writes.
ImageReader::ImageReader()
    : m_library(std::make_unique_for_overwrite<Library>())
{
}

// Defined here, where Library is a complete type, as the unique_ptr needs that to delete it.
ImageReader::~ImageReader() = default;

// contents should come in empty: files are appended to it, and a label already set would keep this
// image's own from being taken. data must stay alive during the call, as only its address is kept.
bool ImageReader::read(ImageData const& data, Decoder& decoder, ImageContents& contents, std::string& cause,
    FileContentsVisitor const& visit)
{
    if (data.size == 0) {
        cause = "an empty file, not a diskette image";
        return false;
    }
    // Only the cache's bookkeeping is cleared; what its blocks held is never read again.
    ExternalImage* image = &m_library->image;
    // The struct starts out uninitialised and is used again for the next image, so these resets
    // are needed at every call. Without them, blocks cached from an earlier image could be served
    // for this one.
    std::memset(&image->info, 0, offsetof(TSK_IMG_INFO, cache));
    std::memset(image->info.cache_off, 0, sizeof image->info.cache_off);
    std::memset(image->info.cache_age, 0, sizeof image->info.cache_age);
    std::memset(image->info.cache_len, 0, sizeof image->info.cache_len);
    // Must be set before a file system is opened, because that already reads through
    // read_external.
    image->data = &data;
    TSK_IMG_INFO* info = tsk_img_open_external(image, static_cast<TSK_OFF_T>(data.size), sector_size,
        read_external, close_external, describe_external);
    if (info == nullptr) {
        cause = library_error();
        return false;
    }
    // FAT is tried first, then ISO 9660. The error of the first try is cleared, so it cannot turn
    // up in a later message.
    FileSystemHandle file_system { tsk_fs_open_img(info, 0, TSK_FS_TYPE_FAT_DETECT) };
    if (file_system == nullptr) {
        tsk_error_reset();
        file_system.reset(tsk_fs_open_img(info, 0, TSK_FS_TYPE_ISO9660_DETECT));
    }
    if (file_system == nullptr) {
        tsk_error_reset();
        cause = "not a FAT or ISO 9660 file system";
        return false;
    }
    TSK_FS_INFO* volume = file_system.get();
    // The library reads what it can of a cut image; the catalogue takes none of it.
    if (volume->last_block_act < volume->last_block) {
        // last_block is an index, hence the one added: a last block of 2879 with 512-byte blocks
        // means 2880 * 512 = 1474560 bytes wanted.
        std::uint64_t wanted = (static_cast<std::uint64_t>(volume->last_block) + 1) * volume->block_size;
        cause = "damaged: the image holds " + std::to_string(data.size) + " bytes of the "
            + std::to_string(wanted) + " its file system takes";
        return false;
    }
    contents.file_system = file_system_name(volume->ftype);
    Walk walk { volume, decoder, contents, cause, std::nullopt, {}, visit };
    std::string first_sector;
    // Read for every file system, so an image whose first 512 bytes cannot be read is refused even
    // when it is ISO 9660.
    if (!read_bytes(volume, 0, 512, first_sector)) {
        cause = "damaged: cannot read its boot sector";
        return false;
    }
    if (is_fat(volume->ftype)) {
        // Setting boot is what switches the walk to raw FAT entries; it stays empty for exFAT and
        // ISO 9660.
        walk.boot = read_fat_boot_sector(first_sector, volume->ftype == TSK_FS_TYPE_FAT32);
        if (!walk.boot) {
            cause = "damaged: its boot sector gives no sector size";
            return false;
        }
        contents.serial = walk.boot->serial;
    } else if (volume->ftype == TSK_FS_TYPE_EXFAT) {
        contents.serial = read_exfat_serial(first_sector);
    }
    if (!walk_directory(walk, volume->root_inum, "", "", 0))
        return false;
    // The root directory's label entry comes first; the boot sector's copy stands in.
    if (walk.boot && walk.boot->label && !contents.label)
        keep_label(walk, *walk.boot->label);
    if (TSK_FS_TYPE_ISISO9660(volume->ftype)) {
        std::string descriptor;
        // A descriptor that cannot be read, or one without an identifier, leaves the volume
        // without a label and is no failure.
        if (read_bytes(volume, iso_descriptor_offset, 2048, descriptor)) {
            if (std::optional<std::string> identifier = read_iso_volume_identifier(descriptor))
                keep_label(walk, *identifier);
        }
    }
    return true;
}

}

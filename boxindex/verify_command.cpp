/*
 * Reads the catalogued images again and compares their checksums with the stored ones. The whole
 * list of images is loaded first, narrowed to the paths named on the command line if there are
 * some, and then checked one by one. Findings other than unchanged get a line of their own, a
 * problem with one image does not stop the rest, and a summary and the exit status sum up the run.
 */
#include "boxindex/catalogue_files.h"
#include "boxindex/verify_command.h"

#include "boxindex/catalogue_schema.h"
#include "boxindex/charsets.h"
#include "boxindex/checksums.h"
#include "boxindex/volume_source.h"
#include "common/cli/shown_name.h"
#include "platform/directory_listing.h"
#include "platform/file_handle.h"

#include <optional>
#include <string>
#include <vector>

namespace boxindex {

namespace {

    constexpr std::string_view tool = "boxindex";

    struct CataloguedImage {
        std::string path;
        std::string file_system;
        std::string charset;
        Checksums checksums; // as catalogued; crc32 and md5 may be empty
    };

    enum class Finding { unchanged, changed, missing, unreadable };

    DatabaseResult catalogued_images(Database& database, std::vector<CataloguedImage>& images)
    {
        Statement query;
        if (DatabaseResult prepared = database.prepare("SELECT image_path, file_system, charset, coalesce(crc32, ''),"
                                                       " coalesce(md5, ''), sha1 FROM volume ORDER BY id",
                query);
            prepared.failed())
            return prepared;
        for (Statement::Step step = query.step(); step != Statement::Step::done; step = query.step()) {
            if (step == Statement::Step::failed)
                return query.failure();
            // The strings are copied because the views last only until the next step.
            images.push_back(CataloguedImage { std::string(query.text(0)), std::string(query.text(1)),
                std::string(query.text(2)),
                Checksums { std::string(query.text(3)), std::string(query.text(4)), std::string(query.text(5)) } });
        }
        return {};
    }

    // A folder's checksum is that of its listing: each file's path, size, date and time.
    Finding check_folder(CataloguedImage const& folder, std::string& cause)
    {
        // The folder is listed here only to tell a missing folder from an unreadable one; the
        // entries are not used further. read_folder below gives just a cause, without that
        // distinction.
        std::vector<platform::DirectoryEntry> entries;
        if (platform::OsError error = platform::list_directory(folder.path, entries)) {
            cause = platform::error_text(error);
            return platform::failure_kind(error) == platform::FailureKind::missing_name
                    || platform::failure_kind(error) == platform::FailureKind::missing_path
                ? Finding::missing
                : Finding::unreadable;
        }
        // The folder is read with the charset it was catalogued with; a name that charset_named
        // does not know falls back to UTF-8.
        Decoder decoder { charset_named(folder.charset).value_or(Charset::utf8) };
        ImageContents contents;
        std::uint64_t size = 0;
        std::string sha1;
        // The contents and the size are by-products of the call; only the SHA-1 is compared.
        if (!read_folder(folder.path, decoder, contents, size, sha1, cause))
            return Finding::unreadable;
        return sha1 == folder.checksums.sha1 ? Finding::unchanged : Finding::changed;
    }

    // Reads the image whole, a piece at a time so that memory stays flat.
    Finding check_image(CataloguedImage const& image, std::string& cause)
    {
        // A catalogued folder has no bytes of its own to read, so it takes another way before the
        // path is opened as a file.
        if (image.file_system == "folder")
            return check_folder(image, cause);
        platform::FileHandle file;
        if (platform::OsError error = file.open(image.path, platform::OpenMode::read_only)) {
            cause = platform::error_text(error);
            // A missing folder on the way to the image counts as missing too; other errors, such
            // as a denied access, make it unreadable.
            return platform::failure_kind(error) == platform::FailureKind::missing_name
                    || platform::failure_kind(error) == platform::FailureKind::missing_path
                ? Finding::missing
                : Finding::unreadable;
        }
        ChecksumSet checksums;
        // One buffer of 1 MiB serves all reads of the image, whatever its size.
        std::string buffer(1 << 20, '\0');
        for (;;) {
            std::size_t count = 0;
            if (platform::OsError error = file.read_some(buffer.data(), buffer.size(), count)) {
                cause = platform::error_text(error);
                return Finding::unreadable;
            }
            // A read of no bytes without an error is the end of the file. An empty file gets here
            // at once and is compared by the checksums of no data.
            if (count == 0)
                break;
            // Only the bytes just read are added, since a read may fill less than the buffer and
            // leave older bytes behind them.
            checksums.add(std::string_view(buffer.data(), count));
        }
        Checksums now = checksums.finish();
        // SHA-1 must match in every case; MD5 and CRC-32 must match only where the catalogue has
        // them.
        bool same = now.sha1 == image.checksums.sha1
            && (image.checksums.md5.empty() || now.md5 == image.checksums.md5)
            && (image.checksums.crc32.empty() || now.crc32 == image.checksums.crc32);
        return same ? Finding::unchanged : Finding::changed;
    }

    // Only a count of 1 takes the singular: "1 image", but "0 images".
    std::string counted(std::size_t count, std::string_view one, std::string_view many)
    {
        return std::to_string(count) + " " + std::string(count == 1 ? one : many);
    }

}

int run_verify(common::Reporter& report, CommandLine const& line)
{
    std::string const& catalogue = line.operands[0];
    Database database;
    std::string cause;
    if (!open_catalogue(database, catalogue, CatalogueUse::read, cause))
        report.fail("open", common::shown_name(catalogue), cause);
    std::vector<CataloguedImage> images;
    if (DatabaseResult read = catalogued_images(database, images); read.failed())
        report.fail("read", common::shown_name(catalogue), read.message);
    // Each image is read again: one that standard output is would be changed first.
    std::vector<std::string> image_paths;
    for (CataloguedImage const& image : images)
        image_paths.push_back(image.path);
    // Comes before the first line is written and needs the list from the catalogue, so it cannot
    // stand earlier.
    refuse_standard_output_onto_files(report, catalogue, image_paths);
    std::vector<CataloguedImage> chosen;
    std::size_t unknown = 0;
    for (std::size_t at = 1; at < line.operands.size(); ++at) {
        std::string const& path = line.operands[at];
        std::size_t before = chosen.size();
        for (CataloguedImage const& image : images) {
            // Paths are compared as plain text, so "./a.img" does not find "a.img". There is no
            // early exit: a path catalogued twice is checked twice, as is one named twice on the
            // command line.
            if (image.path == path)
                chosen.push_back(image);
        }
        // No growth means that no image had this path. It is counted and the other names are still
        // checked.
        if (chosen.size() == before) {
            common::write_console_line(report, common::shown_name(path) + ": not in the catalogue");
            ++unknown;
        }
    }
    // This asks for no names given, not for none found: if all names are unknown, the list stays
    // empty and nothing is verified. The images are not used again, so they can be moved.
    if (line.operands.size() == 1)
        chosen = std::move(images);

    std::size_t unchanged = 0, changed = 0, missing = 0, unreadable = 0;
    for (CataloguedImage const& image : chosen) {
        // The cause is shared by all rounds and may hold an older text; it is read only for an
        // unreadable image, where the check has just set it.
        switch (check_image(image, cause)) {
        case Finding::unchanged:
            ++unchanged;
            break;
        case Finding::changed:
            ++changed;
            common::write_console_line(
                report, common::shown_name(image.path) + ": changed since it was catalogued");
            break;
        case Finding::missing:
            ++missing;
            common::write_console_line(report, common::shown_name(image.path) + ": missing");
            break;
        case Finding::unreadable:
            ++unreadable;
            common::write_failure_line(tool, "read", common::shown_name(image.path), cause);
            break;
        }
    }
    // Three images with one gone give "3 images verified: 2 unchanged, 0 changed, 1 missing".
    // Unreadable images and unknown names are added only when there are some.
    std::string summary = counted(unchanged + changed + missing + unreadable, "image", "images")
        + " verified: " + std::to_string(unchanged) + " unchanged, " + std::to_string(changed) + " changed, "
        + std::to_string(missing) + " missing";
    if (unreadable > 0)
        summary += ", " + std::to_string(unreadable) + " unreadable";
    if (unknown > 0)
        summary += "; " + counted(unknown, "name", "names") + " not in the catalogue";
    common::write_console_line(report, summary);
    // Closed by hand so that a failure is reported, which the destructor would drop. The query's
    // statement ended with catalogued_images, so it does not hold the connection open.
    if (DatabaseResult closed = database.close(); closed.failed())
        report.fail("close", common::shown_name(catalogue), closed.message);
    // One image that is not unchanged, or one unknown name, is enough for status 1.
    return changed + missing + unreadable + unknown > 0 ? 1 : 0;
}

}

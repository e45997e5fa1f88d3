/*
 * Takes each image or folder on the command line into the catalogue, one transaction apiece. An
 * item is opened and its SHA-1 worked out first, so content the catalogue already holds is turned
 * away before its files are looked into; new content is then read, looked into file by file, and
 * stored. AddRun carries the buffers, decoders and tallies from item to item. Trouble with one
 * item comes back as an Outcome and the loop goes on, while trouble with the catalogue itself goes
 * to Reporter::fail.
 */
#include "boxindex/add_command.h"

#include "boxindex/catalogue_files.h"
#include "boxindex/catalogue_schema.h"
#include "boxindex/catalogue_summary.h"
#include "boxindex/catalogue_writer.h"
#include "boxindex/charsets.h"
#include "boxindex/disk_image_formats.h"
#include "boxindex/file_inside.h"
#include "boxindex/image_reader.h"
#include "boxindex/progress_line.h"
#include "boxindex/volume_source.h"
#include "common/cli/loss_report.h"
#include "common/cli/shown_name.h"
#include "platform/terminal.h"

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>

namespace boxindex {

namespace {

    constexpr std::array<std::string_view, 1> add_options = { "--charset" };
    constexpr std::array<std::string_view, 2> add_flags = { "--replace", "--quiet" };
    constexpr std::string_view tool = "boxindex";
    // The descriptor run_add tests for a terminal before it shows a progress line.
    constexpr int standard_error = 2;

    // Refused items are counted and turn the exit status to 1; added and already_there leave it at
    // 0. With catalogue_failed, the reason is in AddRun::catalogue_failure.
    enum class Outcome { added, already_there, refused, catalogue_failed };

    // run_add fills this as an aggregate, in the order of declaration, down to catalogue_failure;
    // the members after it rely on their own initializers. A member moved or put in among the
    // first twelve must be matched there.
    struct AddRun {
        common::Reporter& report;
        Database& database;
        CatalogueWriter writer;
        ProgressLine progress;
        Decoder image_decoder;
        ImageReader image_reader;
        std::optional<Charset> folder_charset; // given on the command line, else UTF-8
        bool replace;
        std::string piece; // the buffer images are hashed through, kept from image to image
        std::uint64_t files { 0 };
        // By the charset they were read in: a folder's names are read as UTF-8.
        std::map<std::string, std::uint64_t> invalid_names;
        // The result of the latest catalogue call, success included, so it explains a failure only
        // when the outcome is catalogue_failed.
        DatabaseResult catalogue_failure;
        InsideSettings inside {};
        InsideCounts inside_counts {};
        std::string file_bytes {};   // the contents of the file being read, kept from file to file
        // Kept in the run because the sectors must outlive take_sector_image, which makes them;
        // the next such image replaces them.
        std::string raw_sectors {};  // an IMD, TeleDisk or CopyQM image turned into raw sectors
        std::uint64_t unreadable_files { 0 };
    };

    // The progress line is cleared first so that the failure line does not run into it. Returning
    // the outcome lets add_one report and leave in one statement.
    Outcome refuse(AddRun& run, std::string const& path, std::string const& cause)
    {
        run.progress.clear();
        common::write_failure_line(tool, "read", common::shown_name(path), cause);
        return Outcome::refused;
    }

    // The bytes are kept beside the decoded text. The decoder's verdict is dropped, so a path that
    // is invalid in the charset is not counted in invalid_names.
    CatalogueText path_text(Decoder& decoder, std::string const& bytes)
    {
        CatalogueText text;
        text.bytes = bytes;
        (void)decoder.decode(bytes, text.text);
        return text;
    }

    // What a file's contents tell: its checksums, and for an archive its members and the
    // description it carries, their texts decoded as the file's name is.
    void read_inside(AddRun& run, Decoder& decoder, File& file, std::uint64_t size, FileBytesReader const& read)
    {
        // The long name is preferred where the file has one, since the path may then hold only a
        // shortened form.
        std::string_view name = file.long_name ? file.long_name->bytes : file.path.bytes;
        FileInside inside;
        // Only the last part of the name is passed on: "GAMES/PKZ.ZIP" gives "PKZ.ZIP". Without a
        // slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is used.
        if (!look_inside_file(name.substr(name.rfind('/') + 1), size, read, run.file_bytes, run.inside,
                run.inside_counts, inside)) {
            // The file stays in the list and is stored without checksums or members; run_add tells
            // the number of such files once at the end.
            ++run.unreadable_files;
            return;
        }
        file.checksums = inside.checksums;
        file.archive_format = inside.archive_format;
        file.members = std::move(inside.members);
        for (Member& member : file.members)
            (void)decoder.decode(member.path.bytes, member.path.text);
        if (inside.description) {
            ArchiveDescription description;
            description.member_path.bytes = inside.description->member_path;
            (void)decoder.decode(description.member_path.bytes, description.member_path.text);
            description.text.bytes = inside.description->bytes;
            (void)decoder.decode(description.text.bytes, description.text.text);
            file.archive_description = std::move(description);
        }
    }

    // Looks into the files of a folder after read_folder has listed them. A file that does not
    // open is counted and passed over, so one locked file does not refuse the folder.
    void read_folder_files(AddRun& run, Decoder& decoder, std::string const& folder, std::vector<File>& files)
    {
        for (File& file : files) {
            platform::FileHandle handle;
            if (handle.open(folder + "/" + file.path.bytes, platform::OpenMode::read_positioned) != 0) {
                ++run.unreadable_files;
                continue;
            }
            // Gives the number of bytes read, which may be fewer than asked for, or -1 when the
            // read fails. It refers to this turn's handle, so it must not be kept beyond the loop
            // body.
            FileBytesReader read = [&handle](std::uint64_t offset, char* buffer, std::size_t size) -> std::int64_t {
                std::size_t count = 0;
                if (handle.read_at(offset, buffer, size, count) != 0)
                    return -1;
                return static_cast<std::int64_t>(count);
            };
            read_inside(run, decoder, file, file.size, read);
        }
    }

    // An image of an imaging program's format stands for the raw image libdsk makes of it.
    bool take_sector_image(AddRun& run, std::string const& path, ImageFile& image, std::string& cause)
    {
        // The format is told from the first 32 bytes. A shorter image is cut to the bytes it has,
        // so the test never sees the padding zeros as content.
        std::string first_bytes(32, '\0');
        std::size_t count = 0;
        // A failed read here is no refusal: the image goes on as raw, and the image reader decides
        // what becomes of it.
        if (image.file.read_at(0, first_bytes.data(), first_bytes.size(), count) != 0)
            return true;
        first_bytes.resize(count);
        std::optional<std::string_view> format = sector_image_format(first_bytes);
        if (!format)
            return true;
        RawSectors raw = read_sector_image(path, *format);
        if (!raw.read) {
            cause = raw.cause;
            return false;
        }
        run.raw_sectors = std::move(raw.sectors);
        // Starting from a fresh ImageData drops whatever described the file on disk. The volume's
        // size and checksums were taken before this call, so they remain those of the imaging
        // program's file, not of the raw sectors.
        image.data = ImageData {};
        image.data.size = run.raw_sectors.size();
        image.data.bytes = run.raw_sectors;
        return true;
    }

    // The image's content is in the catalogue already: nothing changes, and add says so.
    bool already_there(AddRun& run, std::string const& path, std::string const& sha1, Outcome& outcome)
    {
        // With --replace the look-up is skipped, and store removes the earlier volume instead.
        if (run.replace)
            return false;
        std::optional<std::string> name;
        run.catalogue_failure = run.writer.volume_with_sha1(sha1, name);
        // True means "stop with this outcome", so a failed look-up returns true as well; otherwise
        // add_one would go on to read and store the item. The outcome is left untouched when the
        // answer is false.
        if (run.catalogue_failure.failed()) {
            outcome = Outcome::catalogue_failed;
            return true;
        }
        if (!name)
            return false;
        run.progress.clear();
        common::write_console_line(
            run.report, common::shown_name(path) + ": already in the catalogue as " + *name + ", left as it is");
        outcome = Outcome::already_there;
        return true;
    }

    // Each step runs only if the one before it succeeded, so the first failure is the one kept in
    // catalogue_failure and the commit is never reached after it.
    Outcome store(AddRun& run, Volume const& volume, std::vector<File> const& files)
    {
        Transaction transaction { run.database };
        run.catalogue_failure = transaction.begin();
        // Removal and addition share the transaction, so the old volume goes only if the new one
        // is committed. Both the SHA-1 and the path are handed over to find what is replaced.
        if (run.catalogue_failure.ok() && run.replace)
            run.catalogue_failure = run.writer.remove_volumes(volume.checksums.sha1, volume.image_path.text);
        if (run.catalogue_failure.ok())
            run.catalogue_failure = run.writer.add_volume(volume, files);
        if (run.catalogue_failure.ok())
            run.catalogue_failure = transaction.commit();
        return run.catalogue_failure.ok() ? Outcome::added : Outcome::catalogue_failed;
    }

    // Adds to bytes_read for images only, as soon as they are hashed, so an image that is then
    // refused or already there still moves the progress on.
    Outcome add_one(AddRun& run, std::string const& path, std::uint64_t& bytes_read)
    {
        ItemKind kind = ItemKind::image;
        ImageFile image;
        std::string cause;
        if (!open_item(path, kind, image, cause))
            return refuse(run, path, cause);
        Volume volume;
        ImageContents contents;
        Outcome outcome = Outcome::added;
        if (kind == ItemKind::folder) {
            // A new decoder for each folder, UTF-8 unless --charset was given; images share the
            // run's decoder, whose charset comes from charset_option.
            Decoder folder_decoder { run.folder_charset.value_or(Charset::utf8) };
            // A folder's SHA-1 comes out of the listing itself, so the listing has to come before
            // the look-up. The files' contents wait until the folder is known to be new.
            if (!read_folder(path, folder_decoder, contents, volume.image_size, volume.checksums.sha1, cause))
                return refuse(run, path, cause);
            volume.charset = charset_name(folder_decoder.charset());
            if (already_there(run, path, volume.checksums.sha1, outcome))
                return outcome;
            read_folder_files(run, folder_decoder, path, contents.files);
        } else {
            // Hashing comes before take_sector_image, so the catalogue knows an image by the bytes
            // of its own file.
            if (!hash_image(image, run.piece, cause))
                return refuse(run, path, cause);
            bytes_read += image.size;
            volume.image_size = image.size;
            volume.checksums = image.checksums;
            volume.charset = charset_name(run.image_decoder.charset());
            if (already_there(run, path, image.checksums.sha1, outcome))
                return outcome;
            if (!take_sector_image(run, path, image, cause))
                return refuse(run, path, cause);
            // The image reader hands over each file with a way to read its contents, so they are
            // looked into while the image is being read, not in a second pass as for folders.
            FileContentsVisitor visit = [&run](File& file, std::uint64_t size, FileBytesReader const& read) {
                read_inside(run, run.image_decoder, file, size, read);
            };
            if (!run.image_reader.read(image.data, run.image_decoder, contents, cause, visit))
                return refuse(run, path, cause);
        }
        volume.image_name = path_text(run.image_decoder, volume_name_of_path(path, kind));
        volume.image_path = path_text(run.image_decoder, path);
        volume.label = contents.label;
        volume.serial = contents.serial;
        volume.file_system = contents.file_system;
        outcome = store(run, volume, contents.files);
        // The tallies grow only after the commit, so a refused or failed item adds nothing to the
        // progress line or the warnings.
        if (outcome == Outcome::added) {
            run.files += contents.files.size();
            if (contents.invalid_names > 0)
                run.invalid_names[volume.charset] += contents.invalid_names;
        }
        return outcome;
    }

    // Starts at 1 because operand 0 is the catalogue. An operand that cannot be opened or sized
    // adds nothing here; add_one reports it when its turn comes.
    std::uint64_t total_bytes(std::vector<std::string> const& operands)
    {
        std::uint64_t total = 0;
        for (std::size_t at = 1; at < operands.size(); ++at) {
            platform::FileHandle file;
            std::uint64_t size = 0;
            if (file.open(operands[at], platform::OpenMode::read_positioned) == 0 && file.size(size) == 0)
                total += size;
        }
        return total;
    }

}

// At least two operands, the catalogue and one item, with no upper bound.
CommandSyntax const add_syntax { add_options, add_flags, 2, std::numeric_limits<std::size_t>::max() };

int run_add(common::Reporter& report, CommandLine const& line)
{
    std::optional<Charset> charset = charset_option(line);
    if (!charset)
        return 2;
    std::string const& catalogue = line.operands[0];
    // Comes before the catalogue is opened for writing, so redirected output is checked against
    // the catalogue and the images while they are untouched.
    refuse_standard_output_onto_files(report, catalogue, std::span(line.operands).subspan(1), "image");
    Database database;
    std::string cause;
    if (!open_catalogue(database, catalogue, CatalogueUse::write, cause))
        report.fail("open", common::shown_name(catalogue), cause);
    // The run holds the catalogue from its first image to its last, and keeps the
    // rollback journal's file between images rather than making and removing it for each
    // (the add benchmark's goal of 1.2x sha1sum); the journal still guards each image.
    // A page cache of 256 KB, full after a few images, keeps memory the same at any
    // count (the benchmark's goal of flat memory); the pages an image changes fit in it.
    if (DatabaseResult held = database.execute("PRAGMA locking_mode = EXCLUSIVE; PRAGMA journal_mode = PERSIST; PRAGMA cache_size = -256");
        held.failed())
        report.fail("open", common::shown_name(catalogue), held.message);
    // These outlive the block below because the warnings and the summary are written after the
    // run's state is gone.
    std::uint64_t refused = 0;
    std::map<std::string, std::uint64_t> invalid_names;
    std::vector<std::string> inside_lines;
    {
        // The enclosing block ends the CatalogueWriter's life before the database is counted,
        // switched to another journal mode and closed.
        AddRun run { report, database, CatalogueWriter { database },
            ProgressLine { !line.has("--quiet") && platform::stream_is_terminal(standard_error) }, Decoder { *charset }, ImageReader {},
            line.value("--charset") ? charset : std::nullopt, line.has("--replace"), {}, 0, {}, {} };
        run.inside.unar_present = unar_installed(run.inside.unar);
        std::size_t const items = line.operands.size() - 1;
        // The sizes are for the progress line alone: a run without one opens each image once.
        std::uint64_t const bytes = run.progress.shown() ? total_bytes(line.operands) : 0;
        std::uint64_t bytes_read = 0;
        for (std::size_t at = 0; at < items; ++at) {
            // Shown before each item, so the first number is the items finished: with three images
            // it goes 0, 1, 2, and the call after the loop gives 3.
            run.progress.update(at, items, run.files, bytes_read, bytes);
            Outcome outcome = add_one(run, line.operands[at + 1], bytes_read);
            if (outcome == Outcome::catalogue_failed) {
                run.progress.clear();
                report.fail("write", common::shown_name(catalogue), run.catalogue_failure.message);
            }
            if (outcome == Outcome::refused)
                ++refused;
        }
        run.progress.update(items, items, run.files, bytes_read, bytes, true);
        run.progress.clear();
        // Whatever the warnings need is taken out of the run here, before the block ends and
        // destroys it.
        invalid_names = std::move(run.invalid_names);
        inside_lines = inside_warnings(run.inside_counts, run.inside.limits);
        if (run.unreadable_files > 0)
            inside_lines.push_back(counted(run.unreadable_files, "file", "files")
                + " could not be read: catalogued without checksums");
    }
    CatalogueCounts counts;
    if (DatabaseResult counted_up = count_catalogue(database, counts); counted_up.failed())
        report.fail("read", common::shown_name(catalogue), counted_up.message);
    for (auto const& [read_as, count] : invalid_names)
        common::tell_warning(tool, counted(count, "name is", "names are") + " not valid " + read_as
                + ": kept as read, shown with U+FFFD");
    for (std::string const& warning : inside_lines)
        common::tell_warning(tool, warning);
    // The counts are those of the whole catalogue, not of this run alone; only the refused number
    // belongs to the run.
    common::write_console_line(report, summary_line(counts, refused, "image"));
    // The journal's file goes with the run.
    if (DatabaseResult kept = database.execute("PRAGMA journal_mode = DELETE"); kept.failed())
        report.fail("close", common::shown_name(catalogue), kept.message);
    if (DatabaseResult closed = database.close(); closed.failed())
        report.fail("close", common::shown_name(catalogue), closed.message);
    // Items already in the catalogue do not count as refused, so adding the same image twice still
    // exits with 0.
    return refused > 0 ? 1 : 0;
}

}

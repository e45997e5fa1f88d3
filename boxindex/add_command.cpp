#include "boxindex/add_command.h"

#include "boxindex/catalogue_schema.h"
#include "boxindex/catalogue_summary.h"
#include "boxindex/catalogue_writer.h"
#include "boxindex/charsets.h"
#include "boxindex/image_reader.h"
#include "boxindex/progress_line.h"
#include "boxindex/volume_source.h"
#include "common/cli/loss_report.h"
#include "common/cli/shown_name.h"
#include "platform/terminal.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace boxindex {

namespace {

    constexpr std::array<std::string_view, 1> add_options = { "--charset" };
    constexpr std::array<std::string_view, 2> add_flags = { "--replace", "--quiet" };
    constexpr std::string_view tool = "boxindex";
    constexpr int standard_error = 2;

    enum class Outcome { added, already_there, refused, catalogue_failed };

    struct AddRun {
        common::Reporter& report;
        Database& database;
        CatalogueWriter writer;
        ProgressLine progress;
        Decoder image_decoder;
        std::optional<Charset> folder_charset; // given on the command line, else UTF-8
        bool replace;
        std::string held; // the bytes of the image being read, kept from image to image
        std::uint64_t files { 0 };
        std::uint64_t invalid_names { 0 };
        DatabaseResult catalogue_failure;
    };

    Outcome refuse(AddRun& run, std::string const& path, std::string const& cause)
    {
        run.progress.clear();
        common::write_failure_line(tool, "read", common::shown_name(path), cause);
        return Outcome::refused;
    }

    CatalogueText path_text(Decoder& decoder, std::string const& bytes)
    {
        CatalogueText text;
        text.bytes = bytes;
        (void)decoder.decode(bytes, text.text);
        return text;
    }

    // The image's content is in the catalogue already: nothing changes, and add says so.
    bool already_there(AddRun& run, std::string const& path, std::string const& sha1, Outcome& outcome)
    {
        if (run.replace)
            return false;
        std::optional<std::string> name;
        run.catalogue_failure = run.writer.volume_with_sha1(sha1, name);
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

    Outcome store(AddRun& run, Volume const& volume, std::vector<File> const& files)
    {
        Transaction transaction { run.database };
        run.catalogue_failure = transaction.begin();
        if (run.catalogue_failure.ok() && run.replace)
            run.catalogue_failure = run.writer.remove_volumes(volume.checksums.sha1, volume.image_path.text);
        if (run.catalogue_failure.ok())
            run.catalogue_failure = run.writer.add_volume(volume, files);
        if (run.catalogue_failure.ok())
            run.catalogue_failure = transaction.commit();
        return run.catalogue_failure.ok() ? Outcome::added : Outcome::catalogue_failed;
    }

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
            Decoder folder_decoder { run.folder_charset.value_or(Charset::utf8) };
            if (!read_folder(path, folder_decoder, contents, volume.image_size, volume.checksums.sha1, cause))
                return refuse(run, path, cause);
            volume.charset = charset_name(folder_decoder.charset());
            if (already_there(run, path, volume.checksums.sha1, outcome))
                return outcome;
        } else {
            if (!hash_image(image, run.held, cause))
                return refuse(run, path, cause);
            bytes_read += image.size;
            volume.image_size = image.size;
            volume.checksums.sha1 = image.sha1;
            volume.charset = charset_name(run.image_decoder.charset());
            if (already_there(run, path, image.sha1, outcome))
                return outcome;
            if (!read_image(image.data, run.image_decoder, contents, cause))
                return refuse(run, path, cause);
        }
        volume.image_name = path_text(run.image_decoder, volume_name_of_path(path, kind));
        volume.image_path = path_text(run.image_decoder, path);
        volume.label = contents.label;
        volume.serial = contents.serial;
        volume.file_system = contents.file_system;
        outcome = store(run, volume, contents.files);
        if (outcome == Outcome::added) {
            run.files += contents.files.size();
            run.invalid_names += contents.invalid_names;
        }
        return outcome;
    }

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

CommandSyntax const add_syntax { add_options, add_flags, 2, std::numeric_limits<std::size_t>::max() };

int run_add(common::Reporter& report, CommandLine const& line)
{
    std::optional<Charset> charset = Charset::cp437;
    if (std::optional<std::string> name = line.value("--charset")) {
        charset = charset_named(*name);
        if (!charset) {
            common::write_failure_line(tool, "use charset", common::shown_name(*name), "not one of cp437, cp850, latin1, utf-8");
            return 2;
        }
    }
    std::string const& catalogue = line.operands[0];
    Database database;
    std::string cause;
    if (!open_catalogue(database, catalogue, CatalogueUse::write, cause))
        report.fail("open", common::shown_name(catalogue), cause);
    std::uint64_t refused = 0;
    std::uint64_t invalid_names = 0;
    {
        AddRun run { report, database, CatalogueWriter { database },
            ProgressLine { !line.has("--quiet") && platform::stream_is_terminal(standard_error) }, Decoder { *charset },
            line.value("--charset") ? charset : std::nullopt, line.has("--replace"), {}, 0, 0, {} };
        std::size_t const items = line.operands.size() - 1;
        std::uint64_t const bytes = total_bytes(line.operands);
        std::uint64_t bytes_read = 0;
        for (std::size_t at = 0; at < items; ++at) {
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
        invalid_names = run.invalid_names;
    }
    CatalogueCounts counts;
    if (DatabaseResult counted_up = count_catalogue(database, counts); counted_up.failed())
        report.fail("read", common::shown_name(catalogue), counted_up.message);
    if (invalid_names > 0)
        common::tell_warning(tool, counted(invalid_names, "name is", "names are") + " not valid "
                + std::string(charset_name(*charset)) + ": kept as read, shown with U+FFFD");
    common::write_console_line(report, summary_line(counts, refused, "image"));
    if (DatabaseResult closed = database.close(); closed.failed())
        report.fail("close", common::shown_name(catalogue), closed.message);
    return refused > 0 ? 1 : 0;
}

}

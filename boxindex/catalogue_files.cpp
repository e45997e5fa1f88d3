/*
 * The guards here collect the paths a command must not overwrite, each with the word that names it
 * in a refusal, and hand them to the common output checks. The standard output guard works from
 * names alone and needs no open database, while the other one first reads the image paths from the
 * open catalogue.
 */
#include "boxindex/catalogue_files.h"

#include "common/cli/output_refusal.h"
#include "common/cli/shown_name.h"

namespace boxindex {

DatabaseResult catalogued_image_paths(Database& database, std::vector<std::string>& paths)
{
    Statement query;
    if (DatabaseResult prepared = database.prepare("SELECT image_path FROM volume ORDER BY id", query); prepared.failed())
        return prepared;
    for (Statement::Step step = query.step(); step != Statement::Step::done; step = query.step()) {
        if (step == Statement::Step::failed)
            return query.failure();
        // Paths are appended in id order without clearing the vector, so a failure part way leaves
        // the rows read before it. Callers must test the result before using them.
        paths.emplace_back(query.text(0));
    }
    return {};
}

void refuse_standard_output_onto_files(common::Reporter const& report, std::string const& catalogue,
    std::span<std::string const> files, std::string_view kind)
{
    // SQLite keeps part of a catalogue beside it: the journal a killed writer leaves, or
    // the write-ahead log of one in that mode.
    std::string const journal = catalogue + "-journal";
    std::string const log = catalogue + "-wal";
    // These three entries are present even when no files are given, so the catalogue itself is
    // checked in every call.
    std::vector<common::RunFile> run_files { { catalogue, "catalogue" }, { journal, "catalogue's journal" },
        { log, "catalogue's journal" } };
    for (std::string const& file : files)
        run_files.push_back({ file, kind });
    common::refuse_standard_output_onto_input(report, run_files);
}

void refuse_output_onto_catalogued_image(
    common::Reporter const& report, Database& database, std::string const& catalogue, std::string const& output)
{
    std::vector<std::string> images;
    if (DatabaseResult read = catalogued_image_paths(database, images); read.failed())
        report.fail("read", common::shown_name(catalogue), read.message);
    std::vector<common::RunFile> run_files;
    for (std::string const& image : images)
        run_files.push_back({ image, "image" });
    common::refuse_output_onto_input(report, output, run_files);
}

}

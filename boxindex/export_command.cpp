/*
 * Carries out the export command: it checks the options and the output path, reads the catalogue
 * into a view, renders the view as one text and writes that to the output file. The index format
 * leaves early for its own function. The order matters: nothing creates the output until the
 * options have been accepted, the catalogue read and the text made. The code counts on the
 * report's fail not returning, since the steps after each check rely on it having passed.
 */
#include "boxindex/catalogue_files.h"
#include "boxindex/export_command.h"

#include "boxindex/catalogue_schema.h"
#include "boxindex/catalogue_view_query.h"
#include "boxindex/export_csv.h"
#include "boxindex/export_dat.h"
#include "boxindex/export_html.h"
#include "boxindex/export_index.h"
#include "boxindex/export_json.h"
#include "common/cli/output_refusal.h"
#include "common/cli/shown_name.h"
#include "common/io/named_files.h"
#include "common/io/text_output.h"

#include <string>
#include <string_view>

namespace boxindex {

namespace {
    // The catalogue file's name without its folder and extension: the title of a page
    // and the name of a DAT.
    std::string catalogue_title(std::string_view path)
    {
        // Without a slash find_last_of gives npos, and adding 1 wraps it to 0, so the whole path
        // is kept. "disks/box.old.db" becomes "box.old"; a name whose only dot comes first, such
        // as ".box", stays whole.
        std::string_view name = path.substr(path.find_last_of('/') + 1);
        if (auto const dot = name.find_last_of('.'); dot != std::string_view::npos && dot > 0)
            name = name.substr(0, dot);
        return std::string(name.empty() ? path : name);
    }

    // Lowers ASCII letters only, so "UTF-8" and "Utf8" are both accepted.
    bool names_utf8(std::string_view charset)
    {
        std::string lower;
        for (char const byte : charset)
            lower += static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte);
        return lower == "utf-8" || lower == "utf8";
    }
}

int run_export(common::Reporter& report, CommandLine const& line)
{
    // The syntax asks for exactly three operands, so these indexes need no check here.
    std::string const& catalogue_path = line.operands[0];
    std::string const& format = line.operands[1];
    std::string const& output_path = line.operands[2];
    refuse_standard_output_onto_files(report, catalogue_path, std::span(&output_path, 1), "output");
    // Leaves before the checks below, so their limits on --charset and --lines do not apply to the
    // index.
    if (format == "index")
        return run_export_index(report, line);
    if (format != "html" && format != "csv" && format != "json" && format != "dat")
        report.fail(
            "unknown export format " + common::shown_name(format) + ": html, csv, json, dat or index");
    if (auto charset = line.value("--charset"); charset && !names_utf8(*charset))
        report.fail(format + " is written in UTF-8 only, not " + common::shown_name(*charset));
    if (line.has("--lines") && format != "json")
        report.fail("--lines is an option of the json format only");
    // SQLite keeps part of a catalogue beside it: the journal a killed writer leaves, or
    // the write-ahead log of one in that mode.
    common::refuse_output_onto_input(report, output_path,
        { { catalogue_path, "catalogue" }, { catalogue_path + "-journal", "catalogue's journal" },
            { catalogue_path + "-wal", "catalogue's journal" }, { "" } });

    // The whole catalogue is read before the output is made, so a catalogue that cannot
    // be read leaves the output as it was.
    Database database;
    std::string cause;
    std::string const shown_catalogue = common::shown_name(catalogue_path);
    if (!open_catalogue(database, catalogue_path, CatalogueUse::read, cause))
        report.fail("open", shown_catalogue, cause);
    // Needs the open catalogue, and must come before the output is created, as creating it could
    // already destroy an image.
    refuse_output_onto_catalogued_image(report, database, catalogue_path, output_path);
    CatalogueView view;
    view.name = catalogue_title(catalogue_path);
    if (DatabaseResult read = read_catalogue_view(database, view); read.failed())
        report.fail("read", shown_catalogue, read.message);
    (void)database.close();

    // The format was checked above, so what is left for the last branch is json.
    std::string const text = format == "html" ? export_html(view)
        : format == "csv"                     ? export_csv(view)
        : format == "dat"                     ? export_dat(view)
                          : export_json(view, line.has("--lines") ? JsonForm::lines : JsonForm::document);
    common::TextOutput output;
    std::string const shown_output = common::shown_name(output_path);
    report.check(common::create_named_file(output, output_path), "create", shown_output);
    report.check(output.write_text(text), "write", shown_output);
    // Closing is checked too, so an error that shows only then is still reported.
    report.check(output.close(), "write", shown_output);
    return 0;
}

}

/*
 * Turns the rows of a catalogue database into index lines held in one string. Each row is encoded
 * in the wanted charset, fitted into a fixed-width record and formatted, while two counters note
 * how many lines lost something on the way. The command around it settles its options and refuses
 * an output path that is also an input before it opens the catalogue. It writes the string only
 * once all rows are read, then turns the counters into warnings.
 */
#include "boxindex/catalogue_files.h"
#include "boxindex/export_index.h"

#include "boxindex/catalogue_schema.h"
#include "boxindex/catalogue_summary.h"
#include "common/cli/loss_report.h"
#include "common/cli/output_refusal.h"
#include "common/cli/shown_name.h"
#include "common/formats/index_text.h"
#include "common/formats/line_end.h"
#include "common/formats/records.h"
#include "common/io/named_files.h"
#include "common/io/text_output.h"

#include <algorithm>
#include <limits>

namespace boxindex {

namespace {

    // The columns are read by position below, so their order here is part of the contract. The
    // left join keeps a file that has no description, and coalesce gives it empty text in place of
    // NULL.
    constexpr std::string_view query = R"sql(
SELECT f.name_field, f.size, coalesce(f.date, ''), v.name, coalesce(d.category, ''), coalesce(d.text, '')
FROM file AS f
JOIN volume AS v ON v.id = f.volume_id
LEFT JOIN chosen_description AS d ON d.file_id = f.id
ORDER BY v.id, f.path
)sql";

    // The field in quotes, cut so that both quotes fit in capacity bytes. True when cut.
    template<std::size_t capacity>
    bool put_quoted(common::FixedString<capacity>& field, std::string_view text)
    {
        // The quotes take two of the bytes: in a capacity of 14, a text of 12 bytes fits and one
        // of 13 is cut. The capacity must be at least 2, as the subtraction below is unsigned.
        bool cut = text.size() + 2 > capacity;
        std::string quoted = "\"";
        quoted.append(text.substr(0, capacity - 2));
        quoted += '"';
        field.assign(quoted);
        return cut;
    }

    // mm-dd-yy of YYYY-MM-DD.
    std::string index_date(std::string_view date)
    {
        // Only the length is tested; a file without a date arrives here as empty text and gets an
        // empty quoted field.
        if (date.size() != 10)
            return {};
        // "1994-03-07" becomes "03-07-94"; the century is lost.
        return std::string(date.substr(5, 2)) + "-" + std::string(date.substr(8, 2)) + "-" + std::string(date.substr(2, 2));
    }

}

// Lines are appended to text and counts added to losses, neither being cleared first. After a
// failure text can hold the lines made so far, so the caller must not use it.
DatabaseResult export_index(Database& database, Charset charset, std::string& text, IndexLosses& losses)
{
    Statement rows;
    DatabaseResult prepared = database.prepare(query, rows);
    if (prepared.failed())
        return prepared;
    Encoder encoder { charset };
    std::string bytes;
    Statement::Step step;
    // The loop ends on the last row and on a failure alike; step is kept outside it so that the
    // return can tell the two apart.
    while ((step = rows.step()) == Statement::Step::row) {
        common::INDXREC record;
        bool whole = true;
        bool cut = false;
        // A line break or other control byte of a description would end or bend the line.
        auto field = [&](int column) {
            std::string one_line(rows.text(column));
            // The cast matters where char is signed: bytes from 0x80 up would compare as negative
            // and be blanked as control bytes.
            std::replace_if(one_line.begin(), one_line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
            // The call stands before && so that a field is still encoded after an earlier one has
            // lost a character.
            whole = encoder.encode(one_line, bytes) && whole;
            return bytes;
        };
        cut = put_quoted(record.FILENAME, field(0)) || cut;
        // A size above 2147483647 is written as 2147483647, and is not counted as a loss.
        record.BYTES = static_cast<std::int32_t>(
            std::min<std::int64_t>(rows.integer(1), std::numeric_limits<std::int32_t>::max()));
        cut = put_quoted(record.DATE, index_date(rows.text(2))) || cut;
        cut = put_quoted(record.VOL, field(3)) || cut;
        cut = put_quoted(record.CAT, field(4)) || cut;
        // An index line holds 255 bytes: the description takes what the other fields
        // leave, its closing quote kept.
        record.DESC.assign("");
        // Were the other fields to take 100 of the 255 bytes, 153 would be left for the text
        // between its quotes. The subtraction is unsigned, so the other fields must leave at least
        // two bytes.
        std::size_t room = common::Line::capacity - common::index_line_length(record) - 2;
        std::string description = field(5);
        if (description.size() > room) {
            description.resize(room);
            cut = true;
        }
        // The field's own capacity can be smaller than the room in the line, so this may cut once
        // more.
        cut = put_quoted(record.DESC, description) || cut;
        // A line counts once, however many of its fields were cut.
        losses.cut += cut ? 1 : 0;
        losses.unwritable += whole ? 0 : 1;
        text.append(common::format_index_line(record).view());
        text += common::line_end;
    }
    return step == Statement::Step::failed ? rows.failure() : DatabaseResult {};
}

int run_export_index(common::Reporter& report, CommandLine const& line)
{
    std::string const& catalogue = line.operands[0];
    std::string const& output_path = line.operands[2];
    std::optional<Charset> charset = Charset::cp437;
    if (std::optional<std::string> name = line.value("--charset")) {
        charset = charset_named(*name);
        // The code below reads *charset without another test, so it depends on report.fail not
        // returning.
        if (!charset)
            report.fail("index is written in cp437, cp850, latin1 or utf-8, not " + common::shown_name(*name));
    }
    if (line.has("--lines"))
        report.fail("--lines is an option of the json format only");
    common::refuse_output_onto_input(report, output_path, { { catalogue, "catalogue" }, { "" } });
    Database database;
    std::string cause;
    if (!open_catalogue(database, catalogue, CatalogueUse::read, cause))
        report.fail("open", common::shown_name(catalogue), cause);
    // This check asks the catalogue for its images, so it has to wait until the database is open.
    refuse_output_onto_catalogued_image(report, database, catalogue, output_path);
    // The whole index is made before the output is, so a catalogue that cannot be read
    // leaves the output as it was.
    std::string text;
    IndexLosses losses;
    if (DatabaseResult read = export_index(database, *charset, text, losses); read.failed())
        report.fail("read", common::shown_name(catalogue), read.message);
    (void)database.close();
    common::TextOutput output;
    std::string const shown_output = common::shown_name(output_path);
    report.check(common::create_named_file(output, output_path), "create", shown_output);
    report.check(output.write_text(text), "write", shown_output);
    report.check(output.close(), "write", shown_output);
    // Losses are told as warnings only; the command still returns 0.
    if (losses.cut > 0)
        common::tell_warning("boxindex", shown_output + ": " + counted(losses.cut, "line", "lines")
                + " with a field cut to its record field");
    if (losses.unwritable > 0)
        common::tell_warning("boxindex", shown_output + ": " + counted(losses.unwritable, "line", "lines") + " with characters "
                + std::string(charset_name(*charset)) + " lacks, written as ?");
    return 0;
}

}

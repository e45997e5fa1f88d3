/*
 * Prints a catalogue either as a table of files or, with --duplicates, as the lines of the
 * duplicates report. For the table, one query feeds all its rows into memory, a first pass over
 * them finds the column widths, and a second pass formats them; nothing is printed until the last
 * row has been read, so a failing query leaves no half table. Text from the catalogue is stripped
 * of control bytes on its way into the rows.
 */
#include "boxindex/catalogue_files.h"
#include "boxindex/show_command.h"

#include "boxindex/catalogue_schema.h"
#include "boxindex/duplicates_report.h"
#include "boxindex/progress_line.h"
#include "common/cli/shown_name.h"
#include "common/formats/line_end.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace boxindex {

namespace {

    // A null ?1 lets every file through. The word is matched literally by instr, so % and _ have
    // no special meaning. EXISTS rather than a join keeps a file with several matching
    // descriptions to one row, and the left join keeps files without a description.
    constexpr std::string_view query = R"sql(
SELECT v.name, f.path, f.size, coalesce(f.date, ''), coalesce(d.text, ''), coalesce(d.source_name, '')
FROM file AS f
JOIN volume AS v ON v.id = f.volume_id
LEFT JOIN chosen_description AS d ON d.file_id = f.id
WHERE ?1 IS NULL OR instr(lower(f.path), lower(?1)) > 0 OR instr(lower(f.name_field), lower(?1)) > 0
   OR EXISTS (SELECT 1 FROM description AS x WHERE x.file_id = f.id AND instr(lower(x.text), lower(?1)) > 0)
ORDER BY v.id, f.path
)sql";

    // Paths wider than this are shown whole and push their line's later columns along.
    constexpr std::size_t widest_path_column = 40;
    // The console output is written in pieces of about this size.
    constexpr std::size_t output_piece = 64 * 1024;

    struct Row {
        std::string volume;
        std::string path;
        std::string size;
        std::string date;
        std::string description;
        std::string source;
    };

    // The columns count characters, not bytes: UTF-8 continuation bytes take no room.
    std::size_t width(std::string_view text)
    {
        // "né" is three bytes, 6e c3 a9, and counts as 2, because a9 has the top bits 10.
        return static_cast<std::size_t>(std::count_if(
            text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; }));
    }

    // A text already as wide as the column is added whole, with no space after it.
    void pad(std::string& line, std::string_view text, std::size_t columns)
    {
        line.append(text);
        for (std::size_t used = width(text); used < columns; ++used)
            line += ' ';
    }

    // A control byte in a list's or an image's text would drive the terminal.
    std::string printable(std::string_view text)
    {
        std::string shown(text);
        // Each control byte becomes one space, so a tab or line feed cannot break a row. Bytes
        // from 0x80 up pass unchanged, which keeps UTF-8 sequences whole.
        for (char& c : shown) {
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                c = ' ';
        }
        return shown;
    }

}

namespace {

    constexpr std::array<std::string_view, 1> show_flags = { "--duplicates" };

    int show_duplicates(common::Reporter& report, Database& database, std::string const& catalogue)
    {
        std::vector<std::string> lines;
        if (DatabaseResult read = duplicates_lines(database, lines); read.failed())
            report.fail("read", common::shown_name(catalogue), read.message);
        std::string text;
        for (std::string const& line : lines)
            text.append(line).append(common::line_end);
        common::write_console_text(report, text);
        return 0;
    }

}

CommandSyntax const show_syntax { {}, show_flags, 1, 2 };

int run_show(common::Reporter& report, CommandLine const& line)
{
    // Read without a size check: the command line must already have been held to at least one
    // operand.
    std::string const& catalogue = line.operands[0];
    std::optional<std::string> word;
    if (line.operands.size() > 1)
        word = line.operands[1];
    refuse_standard_output_onto_files(report, catalogue);
    Database database;
    std::string cause;
    if (!open_catalogue(database, catalogue, CatalogueUse::read, cause))
        report.fail("open", common::shown_name(catalogue), cause);
    if (line.has("--duplicates"))
        return show_duplicates(report, database, catalogue);
    Statement rows;
    DatabaseResult prepared = database.prepare(query, rows);
    if (prepared.failed())
        report.fail("read", common::shown_name(catalogue), prepared.message);
    // One binding serves all four uses of ?1 in the query.
    if (word)
        rows.bind_text(1, *word);
    else
        rows.bind_null(1);
    std::vector<Row> table;
    Statement::Step step;
    while ((step = rows.step()) == Statement::Step::row) {
        // The views from text() die at the next step, so each value is copied into a string of its
        // own.
        table.push_back({ printable(rows.text(0)), printable(rows.text(1)), grouped(static_cast<std::uint64_t>(rows.integer(2))),
            std::string(rows.text(3)), printable(rows.text(4)), printable(rows.text(5)) });
    }
    // The loop also ends on a failure, which must be told from the normal end or a cut table would
    // pass for a whole one.
    if (step == Statement::Step::failed)
        report.fail("read", common::shown_name(catalogue), rows.failure().message);
    // The heading goes through put_row like any row. Its source is empty, so no second pair of
    // brackets is added.
    Row const heading { "VOLUME", "PATH", "SIZE", "DATE", "DESCRIPTION [WHERE FROM]", "" };
    std::size_t volume_columns = width(heading.volume);
    std::size_t path_columns = width(heading.path);
    std::size_t size_columns = width(heading.size);
    for (Row const& row : table) {
        volume_columns = std::max(volume_columns, width(row.volume));
        // With a longest path of 25 characters the column is 25 wide; with one of 60 it stops at
        // 40.
        path_columns = std::max(path_columns, std::min(widest_path_column, width(row.path)));
        size_columns = std::max(size_columns, width(row.size));
    }
    std::string text;
    auto put_row = [&](Row const& row) {
        pad(text, row.volume, volume_columns + 2);
        pad(text, row.path, path_columns + 2);
        // Sizes are aligned right: in a column of 5, a size of 3 characters gets two spaces before
        // it.
        for (std::size_t used = width(row.size); used < size_columns; ++used)
            text += ' ';
        text += row.size;
        text += "  ";
        pad(text, row.date, 12);
        text += row.description;
        if (!row.source.empty())
            text += "  [" + row.source + "]";
        // Takes off the padding left by an empty description. It cannot reach into the line
        // before, which ends in a line end and not a space.
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        text += common::line_end;
        // Tested only after a whole line, so a piece may pass the limit by part of a line but
        // never splits one.
        if (text.size() >= output_piece) {
            common::write_console_text(report, text);
            text.clear();
        }
    };
    put_row(heading);
    for (Row const& row : table)
        put_row(row);
    common::write_console_text(report, text);
    return 0;
}

}

/*
 * The totals come from one query over the whole catalogue and are then put into a single sentence,
 * with the refusals of the current run supplied by the caller. Counts therefore include what
 * earlier runs added.
 */
#include "boxindex/catalogue_summary.h"

#include "boxindex/progress_line.h"

namespace boxindex {

DatabaseResult count_catalogue(Database& database, CatalogueCounts& counts)
{
    Statement statement;
    // Subqueries put all five totals in one row. The description view can hold several rows for a
    // file, so DISTINCT counts each described file once. A slash in the path marks a file below
    // the root.
    DatabaseResult prepared = database.prepare(
        "SELECT (SELECT count(*) FROM volume), (SELECT count(*) FROM file),"
        " (SELECT count(*) FROM file WHERE instr(path, '/') > 0),"
        " (SELECT count(DISTINCT file_id) FROM description WHERE source_kind = 'list'),"
        " (SELECT count(*) FROM list)",
        statement);
    if (prepared.failed())
        return prepared;
    if (statement.step() != Statement::Step::row)
        return statement.failure();
    counts.images = static_cast<std::uint64_t>(statement.integer(0));
    counts.files = static_cast<std::uint64_t>(statement.integer(1));
    counts.in_subdirectories = static_cast<std::uint64_t>(statement.integer(2));
    counts.described = static_cast<std::uint64_t>(statement.integer(3));
    counts.lists = static_cast<std::uint64_t>(statement.integer(4));
    return {};
}

std::string counted(std::uint64_t count, std::string_view singular, std::string_view plural)
{
    // Zero takes the plural, as in "0 images".
    return grouped(count) + " " + std::string(count == 1 ? singular : plural);
}

std::string summary_line(CatalogueCounts const& counts, std::uint64_t refused, std::string_view refused_kind)
{
    // Adding an s suits both kinds in use, image and list.
    std::string refused_plural = std::string(refused_kind) + "s";
    return counted(counts.images, "image", "images") + ", " + counted(counts.files, "file", "files") + " ("
        + grouped(counts.in_subdirectories) + " in subdirectories), " + grouped(counts.described) + " described by "
        + counted(counts.lists, "list", "lists") + ", " + counted(refused, refused_kind, refused_plural) + " refused";
}

}

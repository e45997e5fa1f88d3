/*
 * Writes the duplicates of a catalogue as indented lines, first the shared files and then the
 * volumes with equal content. Each part runs one query whose rows come sorted by group, and a
 * change of the group's key from one row to the next starts a new group line. A heading is written
 * only once its query has given a row, so a catalogue without duplicates leaves the lines empty.
 */
#include "boxindex/duplicates_report.h"

#include "boxindex/catalogue_summary.h"

namespace boxindex {

namespace {

    // One row a copy, grouped by content; the groups larger ones first.
    constexpr std::string_view duplicate_files_sql = R"sql(
WITH shared AS (
    SELECT sha1 FROM file WHERE sha1 IS NOT NULL
    GROUP BY sha1 HAVING count(DISTINCT volume_id) > 1
)
SELECT f.sha1, f.size, v.name, f.path, v.image_path
FROM file AS f JOIN shared AS s ON s.sha1 = f.sha1 JOIN volume AS v ON v.id = f.volume_id
ORDER BY (SELECT count(*) FROM file AS g WHERE g.sha1 = f.sha1) DESC, f.sha1, v.name, v.image_path, f.path
)sql";

    // A volume's content: its serial number, its label and each file's path and SHA-1.
    constexpr std::string_view same_volumes_sql = R"sql(
WITH content AS (
    SELECT v.id, v.name, v.image_path,
           coalesce(v.serial, '') || '|' || coalesce(v.label, '') || '|' ||
           (SELECT group_concat(path || ':' || coalesce(sha1, ''), '|')
            FROM (SELECT path, sha1 FROM file WHERE volume_id = v.id ORDER BY path)) AS key
    FROM volume AS v
    WHERE EXISTS (SELECT 1 FROM file WHERE volume_id = v.id)
),
shared AS (SELECT key FROM content GROUP BY key HAVING count(*) > 1)
SELECT c.key, c.name, c.image_path FROM content AS c JOIN shared USING (key)
ORDER BY c.key, c.name, c.image_path
)sql";


}

// The lines are cleared at the start but not on failure, so after a failed step they may hold part
// of the report.
DatabaseResult duplicates_lines(Database& database, std::vector<std::string>& lines)
{
    lines.clear();
    Statement files;
    if (DatabaseResult prepared = database.prepare(duplicate_files_sql, files); prepared.failed())
        return prepared;
    std::string group;
    for (Statement::Step step = files.step(); step != Statement::Step::done; step = files.step()) {
        if (step == Statement::Step::failed)
            return files.failure();
        std::string sha1(files.text(0));
        if (lines.empty())
            lines.push_back("Files on more than one volume:");
        // Comparing with the previous row is enough because the query sorts by SHA-1 within equal
        // copy counts, which keeps a group's rows together. The size is taken from the group's
        // first row.
        if (sha1 != group) {
            group = sha1;
            lines.push_back("  " + sha1 + "  " + counted(static_cast<std::uint64_t>(files.integer(1)), "byte", "bytes"));
        }
        // Two images of one diskette share its name: the image's path tells them apart.
        lines.push_back("    " + std::string(files.text(2)) + " (" + std::string(files.text(4)) + "): "
            + std::string(files.text(3)));
    }
    Statement volumes;
    if (DatabaseResult prepared = database.prepare(same_volumes_sql, volumes); prepared.failed())
        return prepared;
    // The lines may already hold the files' part, so their being empty cannot tell here whether
    // the heading is still due.
    bool first = true;
    group.clear();
    std::size_t number = 0;
    for (Statement::Step step = volumes.step(); step != Statement::Step::done; step = volumes.step()) {
        if (step == Statement::Step::failed)
            return volumes.failure();
        if (first)
            lines.push_back("Images that are the same image:");
        first = false;
        std::string key(volumes.text(0));
        // The key is long, as it lists every file of the volume, so the groups are shown by a
        // running number: "image 1:", "image 2:".
        if (key != group) {
            group = key;
            lines.push_back("  image " + std::to_string(++number) + ":");
        }
        lines.push_back("    " + std::string(volumes.text(1)) + ": " + std::string(volumes.text(2)));
    }
    return {};
}

}

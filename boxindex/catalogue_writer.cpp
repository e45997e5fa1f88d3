/*
 * Stores a volume and the rows below it through prepared statements that the writer keeps and
 * reuses. Rows go in from the top down: a parent's id is read back right after its insert and
 * bound into its children. Paths and names go in twice, as text and as raw bytes. The first
 * failure is returned at once, leaving the rows already inserted for the caller's transaction to
 * undo.
 */
#include "boxindex/catalogue_writer.h"

#include <chrono>

namespace boxindex {

namespace {

    // Takes two parameters in a row, text first: index 3 fills ?3 with image_path and ?4 with
    // image_path_bytes. The SQL has to keep such a pair of columns side by side.
    void bind_text_pair(Statement& statement, int index, CatalogueText const& text)
    {
        statement.bind_text(index, text.text);
        statement.bind_blob(index + 1, text.bytes);
    }

    // SQLite keeps bound values through a reset, so a missing pair is set to NULL outright; left
    // unbound, it could carry over the long name of the file before.
    void bind_optional_pair(Statement& statement, int index, std::optional<CatalogueText> const& text)
    {
        if (text) {
            bind_text_pair(statement, index, *text);
        } else {
            statement.bind_null(index);
            statement.bind_null(index + 1);
        }
    }

    void bind_hex(Statement& statement, int index, std::string const& hex)
    {
        if (hex.empty())
            statement.bind_null(index);
        else
            statement.bind_text(index, hex);
    }

    // Pads to two digits, 7 giving "07"; a value above 99 would keep just its last two.
    std::string two_digits(unsigned value)
    {
        return { static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10) };
    }

}

std::string catalogue_time_now()
{
    using namespace std::chrono;
    // Floored to whole seconds and then to the day, so what is left is the time of day: 3725
    // seconds past midnight give 01:02:05. system_clock counts in UTC, so no zone is applied.
    auto now = floor<seconds>(system_clock::now());
    auto day = floor<days>(now);
    year_month_day date { day };
    hh_mm_ss time { now - day };
    return std::to_string(static_cast<int>(date.year())) + "-" + two_digits(static_cast<unsigned>(date.month())) + "-"
        + two_digits(static_cast<unsigned>(date.day())) + " " + two_digits(static_cast<unsigned>(time.hours().count()))
        + ":" + two_digits(static_cast<unsigned>(time.minutes().count())) + ":"
        + two_digits(static_cast<unsigned>(time.seconds().count()));
}

DatabaseResult CatalogueWriter::prepare_once(Statement& statement, char const* sql)
{
    // The SQL counts only until the statement is prepared, so a given statement must be passed the
    // same text every time.
    if (statement.is_prepared())
        return {};
    return m_database.prepare(sql, statement);
}

DatabaseResult CatalogueWriter::volume_with_sha1(std::string const& sha1, std::optional<std::string>& name)
{
    name.reset();
    DatabaseResult prepared = prepare_once(m_find, "SELECT name FROM volume WHERE sha1 = ?1");
    if (prepared.failed())
        return prepared;
    m_find.bind_text(1, sha1);
    Statement::Step step = m_find.step();
    if (step == Statement::Step::row)
        name = std::string(m_find.text(0));
    // The failure is taken before the reset, and the reset runs whatever the step gave: SQLite
    // refuses to bind a statement that is still on a row, and the next lookup binds this one
    // again.
    DatabaseResult outcome = step == Statement::Step::failed ? m_find.failure() : DatabaseResult {};
    m_find.reset();
    return outcome;
}

DatabaseResult CatalogueWriter::remove_volumes(std::string const& sha1, std::string const& image_path)
{
    // Several rows can match, such as the same content stored from another path and older content
    // of this path; all of them go. Matching nothing is no failure.
    DatabaseResult prepared = prepare_once(m_remove, "DELETE FROM volume WHERE sha1 = ?1 OR image_path = ?2");
    if (prepared.failed())
        return prepared;
    m_remove.bind_text(1, sha1);
    m_remove.bind_text(2, image_path);
    return m_remove.run();
}

DatabaseResult CatalogueWriter::add_volume(Volume const& volume, std::vector<File> const& files)
{
    // All four statements are prepared before the first insert, so SQL that does not fit the
    // database is reported with nothing written.
    DatabaseResult prepared = prepare_once(m_volume,
        "INSERT INTO volume (image_name, image_name_bytes, image_path, image_path_bytes, label, label_bytes,"
        " serial, file_system, image_size, crc32, md5, sha1, charset, added_at)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)");
    if (prepared.ok())
        prepared = prepare_once(m_file,
            "INSERT INTO file (volume_id, path, path_bytes, name_field, name_field_bytes, long_name, long_name_bytes,"
            " size, date, time, attributes, crc32, md5, sha1, archive_format)"
            " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15)");
    if (prepared.ok())
        prepared = prepare_once(m_member,
            "INSERT INTO member (file_id, path, path_bytes, size, date, stored_crc, crc32, md5, sha1)"
            " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    if (prepared.ok())
        prepared = prepare_once(m_description,
            "INSERT INTO archive_description (file_id, member_path, member_path_bytes, text, bytes)"
            " VALUES (?1, ?2, ?3, ?4, ?5)");
    if (prepared.failed())
        return prepared;
    bind_text_pair(m_volume, 1, volume.image_name);
    bind_text_pair(m_volume, 3, volume.image_path);
    bind_optional_pair(m_volume, 5, volume.label);
    // A serial of 0 is stored as 0, apart from a volume that has none.
    if (volume.serial)
        m_volume.bind(7, static_cast<std::int64_t>(*volume.serial));
    else
        m_volume.bind_null(7);
    m_volume.bind_text(8, volume.file_system);
    m_volume.bind(9, static_cast<std::int64_t>(volume.image_size));
    bind_hex(m_volume, 10, volume.checksums.crc32);
    bind_hex(m_volume, 11, volume.checksums.md5);
    m_volume.bind_text(12, volume.checksums.sha1);
    m_volume.bind_text(13, volume.charset);
    m_volume.bind_text(14, catalogue_time_now());
    DatabaseResult added = m_volume.run();
    if (added.failed())
        return added;
    // Read before the loop, because the first file's insert replaces the connection's last id.
    std::int64_t volume_id = m_database.last_insert_id();
    for (File const& file : files) {
        m_file.bind(1, volume_id);
        bind_text_pair(m_file, 2, file.path);
        bind_text_pair(m_file, 4, file.name_field);
        bind_optional_pair(m_file, 6, file.long_name);
        m_file.bind(8, static_cast<std::int64_t>(file.size));
        // The date decides for both columns: without one, the time is dropped as well.
        if (file.date.empty()) {
            m_file.bind_null(9);
            m_file.bind_null(10);
        } else {
            m_file.bind_text(9, file.date);
            m_file.bind_text(10, file.time);
        }
        m_file.bind(11, file.attributes);
        bind_hex(m_file, 12, file.checksums.crc32);
        bind_hex(m_file, 13, file.checksums.md5);
        bind_hex(m_file, 14, file.checksums.sha1);
        m_file.bind_optional_text(15, file.archive_format);
        added = m_file.run();
        if (added.failed())
            return added;
        // Kept in a local because the member inserts move the last id on while the description
        // below still needs the file's.
        std::int64_t file_id = m_database.last_insert_id();
        for (Member const& member : file.members) {
            m_member.bind(1, file_id);
            bind_text_pair(m_member, 2, member.path);
            m_member.bind(4, static_cast<std::int64_t>(member.size));
            if (member.date.empty())
                m_member.bind_null(5);
            else
                m_member.bind_text(5, member.date);
            bind_hex(m_member, 6, member.stored_crc);
            bind_hex(m_member, 7, member.checksums.crc32);
            bind_hex(m_member, 8, member.checksums.md5);
            bind_hex(m_member, 9, member.checksums.sha1);
            if (added = m_member.run(); added.failed())
                return added;
        }
        if (file.archive_description) {
            m_description.bind(1, file_id);
            bind_text_pair(m_description, 2, file.archive_description->member_path);
            bind_text_pair(m_description, 4, file.archive_description->text);
            if (added = m_description.run(); added.failed())
                return added;
        }
    }
    return {};
}

}

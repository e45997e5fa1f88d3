/*
 * The schema text and the steps that decide whether a file may be used as a catalogue live here.
 * open_catalogue asks the host about the file, opens it through SQLite, reads its identifying
 * numbers and refuses foreign or newer files before anything is written. Only then does it create
 * or upgrade the tables, through bring_to_version, and turn on foreign keys for the connection.
 * Each failure goes through fail, which stores the cause and gives false.
 */
#include "boxindex/catalogue_schema.h"

#include "platform/file_handle.h"
#include "platform/host_error.h"

#include <string>
#include <utility>

namespace boxindex {

// Every text column holds UTF-8 and has a BLOB column NAME_bytes beside it with the bytes
// as they were read from the image or the list. Hashes are lower-case hex.
std::string_view const catalogue_schema_sql = R"sql(
CREATE TABLE volume (
    id INTEGER PRIMARY KEY,
    image_name TEXT NOT NULL,         -- the image file's name without its extension
    image_name_bytes BLOB NOT NULL,
    image_path TEXT NOT NULL,         -- as given to add
    image_path_bytes BLOB NOT NULL,
    label TEXT,                       -- null when the volume has none
    label_bytes BLOB,
    name TEXT GENERATED ALWAYS AS (coalesce(label, image_name)) VIRTUAL,
    serial INTEGER,                   -- null where the file system keeps none
    file_system TEXT NOT NULL,        -- FAT12, FAT16, FAT32, exFAT, ISO 9660, folder
    image_size INTEGER NOT NULL,      -- bytes of the image file (of the files, for a folder)
    crc32 TEXT,
    md5 TEXT,
    sha1 TEXT NOT NULL,               -- of the image file, or of a folder's listing
    charset TEXT NOT NULL,            -- the names' charset: cp437, cp850, latin1, utf-8
    added_at TEXT NOT NULL            -- UTC, YYYY-MM-DD HH:MM:SS
);
CREATE UNIQUE INDEX volume_by_sha1 ON volume (sha1);

CREATE TABLE file (
    id INTEGER PRIMARY KEY,
    volume_id INTEGER NOT NULL REFERENCES volume (id) ON DELETE CASCADE,
    path TEXT NOT NULL,               -- on the volume: DIR/SUB/NAME.EXT, no leading slash
    path_bytes BLOB NOT NULL,
    name_field TEXT NOT NULL,         -- NAME    .EXT, as the directory listings give it
    name_field_bytes BLOB NOT NULL,
    long_name TEXT,                   -- null when the file has none
    long_name_bytes BLOB,
    size INTEGER NOT NULL,
    date TEXT,                        -- YYYY-MM-DD as stored, null when none is
    time TEXT,                        -- HH:MM:SS as stored
    attributes INTEGER NOT NULL,      -- FAT bits: 1 read-only, 2 hidden, 4 system, 32 archive
    crc32 TEXT,
    md5 TEXT,
    sha1 TEXT,
    archive_format TEXT               -- null when the file is no archive
);
CREATE INDEX file_by_volume ON file (volume_id);
CREATE INDEX file_by_name_field ON file (name_field COLLATE NOCASE);
CREATE INDEX file_by_sha1 ON file (sha1);

CREATE TABLE member (
    id INTEGER PRIMARY KEY,
    file_id INTEGER NOT NULL REFERENCES file (id) ON DELETE CASCADE,
    path TEXT NOT NULL,
    path_bytes BLOB NOT NULL,
    size INTEGER,
    date TEXT,                        -- YYYY-MM-DD HH:MM:SS where the archive stores one
    stored_crc TEXT,                  -- the CRC the archive stores, as it names it
    crc32 TEXT,
    md5 TEXT,
    sha1 TEXT
);
CREATE INDEX member_by_file ON member (file_id);

CREATE TABLE list (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,               -- the list file's name
    name_bytes BLOB NOT NULL,
    path TEXT NOT NULL,               -- as given to lists
    path_bytes BLOB NOT NULL,
    layout TEXT NOT NULL,
    charset TEXT NOT NULL,
    category TEXT,                    -- given with --category, else null
    category_bytes BLOB,
    volumes_pattern TEXT,             -- given with --volumes: a GLOB pattern on volume.name
    sha1 TEXT NOT NULL,               -- of the list file
    added_order INTEGER NOT NULL UNIQUE, -- rises with each list added
    added_at TEXT NOT NULL
);

CREATE TABLE list_entry (
    list_id INTEGER NOT NULL REFERENCES list (id) ON DELETE CASCADE,
    line INTEGER NOT NULL,            -- the entry's first line in the list, from 1
    name_field TEXT NOT NULL,
    name_field_bytes BLOB NOT NULL,
    description TEXT NOT NULL,
    description_bytes BLOB NOT NULL,
    PRIMARY KEY (list_id, line)
) WITHOUT ROWID;
CREATE INDEX list_entry_by_name_field ON list_entry (name_field COLLATE NOCASE);

-- A description an archive on a volume carries (FILE_ID.DIZ and its kin).
CREATE TABLE archive_description (
    file_id INTEGER NOT NULL REFERENCES file (id) ON DELETE CASCADE,
    member_path TEXT NOT NULL,
    member_path_bytes BLOB NOT NULL,
    text TEXT NOT NULL,
    bytes BLOB NOT NULL
);
CREATE INDEX archive_description_by_file ON archive_description (file_id);

-- Every description a file has, ranked: entries of lists limited to its volume first
-- (tier 0), then of the lists for every volume (tier 1), the later-added list first
-- within a tier; then its archive's own (tier 2). A list limited to other volumes
-- describes nothing there. Name fields match with ASCII case ignored.
CREATE VIEW description AS
SELECT file_id, source_kind, source_id, source_name, source_line, category, text, bytes,
       row_number() OVER (PARTITION BY file_id ORDER BY tier, added_order DESC, source_line) AS rank
FROM (
    SELECT f.id AS file_id, 'list' AS source_kind, l.id AS source_id, l.name AS source_name,
           e.line AS source_line, l.category AS category, e.description AS text,
           e.description_bytes AS bytes,
           CASE WHEN l.volumes_pattern IS NULL THEN 1 ELSE 0 END AS tier, l.added_order AS added_order
    FROM file AS f
    JOIN volume AS v ON v.id = f.volume_id
    JOIN list_entry AS e ON e.name_field = f.name_field COLLATE NOCASE
    JOIN list AS l ON l.id = e.list_id
    WHERE l.volumes_pattern IS NULL OR v.name GLOB l.volumes_pattern
    UNION ALL
    SELECT a.file_id, 'archive', a.file_id, a.member_path, NULL, NULL, a.text, a.bytes, 2, 0
    FROM archive_description AS a
);

-- The one description show and the exports give a file.
CREATE VIEW chosen_description AS
SELECT file_id, source_kind, source_id, source_name, source_line, category, text, bytes
FROM description WHERE rank = 1;
)sql";

namespace {

    // The statements that take a catalogue of version `from` to the next. Version 1 is the
    // first; each later version adds its step here, and a catalogue is brought up a step
    // at a time.
    std::string_view upgrade_step(std::int64_t from)
    {
        // An empty view means there is no step from that version. A version raised without a case
        // here would therefore run an empty statement and still get the new number.
        switch (from) {
        default:
            return {};
        }
    }

    // The result is false in every case, so a caller can record the cause and leave in one return
    // statement, or write it after || to run it only on failure.
    bool fail(std::string& cause, std::string text)
    {
        cause = std::move(text);
        return false;
    }

    bool fail(std::string& cause, DatabaseResult const& result)
    {
        // SQLite's own wording for a file that is no database is replaced, so such a file gets the
        // same refusal as a database that belongs to another program.
        return fail(cause, result.not_a_database() ? "not a boxindex catalogue" : result.message);
    }

    // What the host says of the file before SQLite opens it: SQLite's own messages do
    // not tell a missing file from a directory or an unreadable one.
    platform::OsError probe(std::string const& path, CatalogueUse use, bool& exists)
    {
        platform::FileHandle file;
        platform::OsError error = file.open(path, platform::OpenMode::read_positioned);
        exists = error == 0;
        // A missing file is no error for writing, since SQLite will create it. Other failures,
        // such as a denied access, are still returned, and for reading a missing file is an error
        // too.
        if (error != 0 && use == CatalogueUse::write
            && platform::failure_kind(error) == platform::FailureKind::missing_name)
            return 0;
        return error;
    }

    std::string version_pragma(std::int64_t version) { return "PRAGMA user_version = " + std::to_string(version); }

    // The schema, or the upgrade steps from version, and the new version, in one
    // transaction: a run stopped part way leaves the file as it was.
    bool bring_to_version(Database& database, std::int64_t version, std::string& cause)
    {
        // Both application_id and user_version are kept in the database header and take part in
        // the transaction like the tables do. A file thus never carries the catalogue's mark
        // without its tables, or a new version number without its upgrade. Each step below runs
        // only if the one before succeeded, so the first failure is the one reported.
        Transaction change { database };
        DatabaseResult result = change.begin();
        if (result.failed())
            return fail(cause, result);
        if (version == 0) {
            result = database.execute(catalogue_schema_sql);
            if (result.ok())
                result = database.execute("PRAGMA application_id = " + std::to_string(catalogue_application_id));
        }
        // A new file already has the current schema, so it starts at catalogue_version and takes
        // no steps. An older one runs the step from its own version, then the next, and stops
        // before catalogue_version: going from 1 to 3 would run steps 1 and 2.
        for (std::int64_t from = version == 0 ? catalogue_version : version; result.ok() && from < catalogue_version;
             ++from)
            result = database.execute(upgrade_step(from));
        if (result.ok())
            result = database.execute(version_pragma(catalogue_version));
        // The commit can fail as well, for instance on a full disk, so its result counts as the
        // result of the whole change.
        if (result.ok())
            result = change.commit();
        return result.ok() || fail(cause, result);
    }

    // SQLite can put off reading a file until the first statement needs it, so a file that is no
    // database may open without complaint and fail here. The object count covers tables, indexes,
    // views and triggers.
    DatabaseResult read_header(Database& database, std::int64_t& application, std::int64_t& version, std::int64_t& objects)
    {
        DatabaseResult result = database.query_integer("PRAGMA application_id", application);
        if (result.ok())
            result = database.query_integer("PRAGMA user_version", version);
        if (result.ok())
            result = database.query_integer("SELECT count(*) FROM sqlite_schema", objects);
        return result;
    }

}

bool open_catalogue(Database& database, std::string const& path, CatalogueUse use, std::string& cause)
{
    bool exists = false;
    // This comes before the SQLite open, which in write use would create the missing file.
    if (platform::OsError error = probe(path, use, exists); error != 0)
        return fail(cause, std::string(platform::error_text(error)));
    DatabaseResult opened = database.open(
        path, use == CatalogueUse::read ? Database::Access::read_only : Database::Access::read_write_create);
    if (opened.failed())
        return fail(cause, opened);
    std::int64_t application = 0;
    std::int64_t version = 0;
    std::int64_t objects = 0;
    if (DatabaseResult read = read_header(database, application, version, objects); read.failed())
        return fail(cause, read);
    // An application id of 0 is SQLite's default and proves nothing, so it passes only with no
    // objects and version 0, as in an empty file. A database with id 0 and five tables is refused,
    // and so is one with any other program's id.
    if (application != catalogue_application_id && (application != 0 || objects != 0 || version != 0))
        return fail(cause, "not a boxindex catalogue");
    // This stands before every write, because the tables of a later version may differ from those
    // the program knows.
    if (version > catalogue_version)
        return fail(cause, "a catalogue of a newer boxindex (version " + std::to_string(version) + ")");
    // SQLite may open a write-protected file read-only even when asked for writing. Testing it
    // here gives a clear cause instead of an error at the first write. It follows the identity
    // checks, so a foreign file is reported as foreign first.
    if (use == CatalogueUse::write && database.is_read_only())
        return fail(cause, "the file is read-only");
    // After the checks above, an id of 0 can only mean a database with nothing in it, so creating
    // the schema cannot mix with another program's tables.
    if (application == 0) {
        if (use == CatalogueUse::read)
            return fail(cause, exists ? "an empty file, no catalogue yet" : "no catalogue yet");
        if (!bring_to_version(database, 0, cause))
            return false;
    } else if (version < catalogue_version) {
        // An upgrade would write to the file, which read use must not do, so the user is told
        // which commands will do it.
        if (use == CatalogueUse::read)
            return fail(cause, "a catalogue of an older boxindex (version " + std::to_string(version)
                    + "): run boxindex add or lists on it once to upgrade it");
        if (!bring_to_version(database, version, cause))
            return false;
    }
    // Replacing a volume takes its files, members and descriptions with it.
    DatabaseResult keyed = database.execute("PRAGMA foreign_keys = ON");
    return keyed.ok() || fail(cause, keyed);
}

}

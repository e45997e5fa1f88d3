#pragma once
// The catalogue's schema, its version, and the opening of a catalogue file: a new one is
// made, one of ours is checked (and brought up to this version), anything else is refused
// without a byte of it changed.
#include "boxindex/sqlite_database.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace boxindex {

// PRAGMA user_version of a catalogue this program writes. A catalogue of an older version
// is upgraded in one transaction, a step a version; one of a newer version is refused.
constexpr std::int64_t catalogue_version = 1;
// PRAGMA application_id of every catalogue: what tells ours from another SQLite file.
constexpr std::int64_t catalogue_application_id = 0x42784978; // "BxIx"

// The statements that make an empty catalogue of catalogue_version.
extern std::string_view const catalogue_schema_sql;

enum class CatalogueUse {
    read,  // show and export: the file must exist; nothing is written
    write, // add and lists: made when missing
};

// Opens the catalogue at path into database. On a failure, gives the cause to report after
// "cannot open PATH: "; the file is then as it was.
[[nodiscard]] bool open_catalogue(Database& database, std::string const& path, CatalogueUse use, std::string& cause);

}

#pragma once
// Writing volumes and their files into the catalogue. Every call runs inside the one
// transaction of its image, begun and committed by the caller.
#include "boxindex/catalogue_types.h"
#include "boxindex/sqlite_database.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace boxindex {

class CatalogueWriter {
public:
    explicit CatalogueWriter(Database& database)
        : m_database(database)
    {
    }

    // The name of the volume whose content has this SHA-1, if the catalogue holds one.
    DatabaseResult volume_with_sha1(std::string const& sha1, std::optional<std::string>& name);
    // Takes out the volumes of this content or read from this path, with their files.
    DatabaseResult remove_volumes(std::string const& sha1, std::string const& image_path);
    DatabaseResult add_volume(Volume const& volume, std::vector<File> const& files);

private:
    DatabaseResult prepare_once(Statement& statement, char const* sql);

    Database& m_database;
    Statement m_find;
    Statement m_remove;
    Statement m_volume;
    Statement m_file;
    Statement m_member;
    Statement m_description;
};

// UTC now as the catalogue keeps it: YYYY-MM-DD HH:MM:SS.
std::string catalogue_time_now();

}

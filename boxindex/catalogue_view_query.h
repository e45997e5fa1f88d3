#pragma once
// Fills the exports' view of a catalogue from its database: the volumes in the order they
// were added, each one's files by path, each archive's members, and every description of
// a file in the catalogue's order of precedence.
#include "boxindex/catalogue_view.h"
#include "boxindex/sqlite_database.h"

#include <cstdint>
#include <string>

namespace boxindex {

[[nodiscard]] DatabaseResult read_catalogue_view(Database& database, CatalogueView& view);

// The FAT attribute bits as letters: R read-only, H hidden, S system, D directory, A archive.
std::string attribute_letters(std::int64_t attributes);
// A volume serial number as DOS shows it: 1A2B-3C4D.
std::string serial_text(std::uint32_t serial);

}

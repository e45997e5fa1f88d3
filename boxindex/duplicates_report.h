#pragma once
// The duplicates of a catalogue: files whose content (SHA-1) is on more than one volume,
// and volumes that are the same diskette (the same serial number, label and files, as an
// IMD image and the raw image it was made from are), each group with where it is.
#include "boxindex/sqlite_database.h"

#include <string>
#include <vector>

namespace boxindex {

// The lines show --duplicates writes; none when the catalogue holds no duplicates.
DatabaseResult duplicates_lines(Database& database, std::vector<std::string>& lines);

}

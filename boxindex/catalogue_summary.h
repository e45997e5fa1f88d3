#pragma once
// The line add and lists end with: what the catalogue holds now, and what this run
// refused. "340 images, 11,202 files (1,204 in subdirectories), 8,411 described by 3
// lists, 2 images refused".
#include "boxindex/sqlite_database.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace boxindex {

struct CatalogueCounts {
    std::uint64_t images { 0 };
    std::uint64_t files { 0 };
    std::uint64_t in_subdirectories { 0 };
    std::uint64_t described { 0 }; // files with a description from a list
    std::uint64_t lists { 0 };
};

DatabaseResult count_catalogue(Database& database, CatalogueCounts& counts);

// "1 image" or "2 images": the count grouped by thousands and the noun in its number.
std::string counted(std::uint64_t count, std::string_view singular, std::string_view plural);

// refused_kind is "image" or "list".
std::string summary_line(CatalogueCounts const& counts, std::uint64_t refused, std::string_view refused_kind);

}

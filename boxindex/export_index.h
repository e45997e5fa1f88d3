#pragma once
// The catalogue as the suite's index text, the form recflip's mode 2 reads: a line a
// file, its quoted name field, size, mm-dd-yy date, volume, category and description,
// each field cut to its record field (the quotes kept), written in a DOS code page.
#include "boxindex/charsets.h"
#include "boxindex/command_line.h"
#include "boxindex/sqlite_database.h"
#include "common/cli/report.h"

#include <cstdint>
#include <string>

namespace boxindex {

struct IndexLosses {
    std::uint64_t cut { 0 };       // lines with a field longer than its record field
    std::uint64_t unwritable { 0 }; // lines with a character the charset lacks
};

[[nodiscard]] DatabaseResult export_index(Database& database, Charset charset, std::string& text, IndexLosses& losses);

// boxindex export [--charset NAME] CATALOG index OUT: CP437 unless another is named.
int run_export_index(common::Reporter& report, CommandLine const& line);

}

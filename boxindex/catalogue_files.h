#pragma once
// The files of a boxindex command that no output may land on: the catalogue with the
// journal SQLite keeps beside it, the images and lists the command reads, and the images
// the catalogue names, whose diskettes an export written over one would lose.
#include "boxindex/sqlite_database.h"
#include "common/cli/report.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace boxindex {

// The paths of the images (and folders) the catalogue holds, as they were added.
DatabaseResult catalogued_image_paths(Database& database, std::vector<std::string>& paths);

// Ends the run when standard output is the catalogue, its journal, or one of the files
// (named in the refusal as files of that kind: "image", "list", "output"). Called before
// the catalogue is opened for writing and before the first console text.
void refuse_standard_output_onto_files(common::Reporter const& report, std::string const& catalogue,
    std::span<std::string const> files = {}, std::string_view kind = "image");

// Ends the run when the output is one of the images the open catalogue names; a
// catalogue that cannot be read for them is reported as unreadable.
void refuse_output_onto_catalogued_image(
    common::Reporter const& report, Database& database, std::string const& catalogue, std::string const& output);

}

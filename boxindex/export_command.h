#pragma once
// boxindex export CATALOG FORMAT OUT: writes the catalogue as a web page (html), comma-
// separated values (csv), JSON (json, or one object a line with --lines) or a Logiqx DAT
// (dat), each in UTF-8.
#include "boxindex/commands.h"

#include <array>
#include <string_view>

namespace boxindex {

inline constexpr std::array<std::string_view, 1> export_valued_options = { "--charset" };
inline constexpr std::array<std::string_view, 1> export_flags = { "--lines" };
inline constexpr CommandSyntax export_syntax { export_valued_options, export_flags, 3, 3 };
int run_export(common::Reporter& report, CommandLine const& line);

}

#pragma once
// boxindex verify CATALOG [IMAGE...]: reads the catalogued images again (those named, or
// every one) and tells each whose checksums changed or that is missing; status 1 when any.
#include "boxindex/command_line.h"
#include "common/cli/report.h"

#include <cstddef>
#include <limits>

namespace boxindex {

inline constexpr CommandSyntax verify_syntax { {}, {}, 1, std::numeric_limits<std::size_t>::max() };
int run_verify(common::Reporter& report, CommandLine const& line);

}

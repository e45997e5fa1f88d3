#pragma once
// The commands of boxindex: each a function of its own file pair, run with the words that
// follow its name once they fit its syntax. A command returns the program's exit status
// (0, or 1 when part of its work failed); a failure that ends it at once goes through
// the report.
#include "boxindex/command_line.h"
#include "common/cli/report.h"

#include <string_view>

namespace boxindex {

using CommandRun = int (*)(common::Reporter& report, CommandLine const& line);

struct Command {
    std::string_view name;
    CommandSyntax syntax;
    CommandRun run;
};

}

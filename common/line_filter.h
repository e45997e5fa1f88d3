#pragma once
// The one loop of the line filters: copy a text file line by line, each line followed by
// what the filter's own rule appends to it (cut where the line reaches 255 bytes), from
// the file named first on the command line to the one named second (standard output
// when there is no second name).
#include "common/fixed_string.h"

#include <string_view>

namespace common {

struct LineFilter {
    std::string_view tool; // the program's name, for its failure reports
    std::string_view usage_line; // shown when the command line holds no word at all, and by --help
    // What goes after the line. The line and its addition are written straight to the
    // output, with no joined text built (goal: the filters within 1.5x cat,
    // docs/performance.md).
    std::string_view (*addition)(std::string_view line);
    // What the rule loses where the addition does not fit in 255 bytes, counted and told
    // at the end of the run after the lines longer than 255 bytes.
    std::string_view loss_kind;
};

// Runs the filter over the command line and gives the exit status 0 at the normal end;
// --help, --version and a command line without a word end as program_help.h says. A
// failure is reported on standard error and ends the program with 1, after the lines
// converted before it are written out.
int run_line_filter(LineFilter const& filter, int argc, char** argv);

}

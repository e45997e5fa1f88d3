#pragma once
// The one loop of the line filters: copy a text file line by line, each line followed by
// what the filter's own rule appends to it (cut where the line reaches 255 bytes), from
// the file named first on the command line to the one named second (standard output
// when there is no second name).
#include "common/cli/loss_report.h"
#include "common/cli/report.h"
#include "common/formats/fixed_string.h"
#include "common/formats/line_end.h"
#include "common/io/text_stream.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace common {

struct LineFilter {
    std::string_view tool; // the program's name, for its failure reports
    std::string_view usage_line; // shown when the command line holds no word at all, and by --help
    // What the rule loses where its addition does not fit in 255 bytes, counted and told
    // at the end of the run after the lines longer than 255 bytes.
    std::string_view loss_kind;
};

// One run of a filter: its command line answered, its files opened; the loop is the
// filter's own, in run_line_filter.
struct FilterRun {
    // --help, --version and a command line without a word end the program here, as
    // program_help.h says.
    FilterRun(LineFilter const& filter, int argc, char** argv);
    // The files closed, input first, and what the run lost told.
    void finish();

    Reporter report;
    std::string shown_input;
    std::string shown_output;
    LossReport losses;
    std::size_t long_lines { 0 };
    std::size_t lost_by_rule { 0 };
    TextInput FIN;
    TextOutput FOUT;
    Line S; // a line that does not lie whole in the read buffer
    std::optional<KeptOutput> kept; // FOUT, while it is open
};

// Runs the filter over the command line and gives the exit status 0 at the normal end. A
// failure is reported on standard error and ends the program with 1, after the lines
// converted before it are written out. addition(line) gives what goes after the line;
// the line and its addition are written straight to the output, with no joined text
// built, and the loop is made for each filter so that its rule is inlined (goal: the
// filters within 1.5x cat, docs/performance.md; rows sealline and padcols of
// `BENCH_ONLY="sealline padcols" bash bench/run.sh`).
template<typename Addition>
int run_line_filter(LineFilter const& filter, Addition addition, int argc, char** argv)
{
    FilterRun run { filter, argc, argv };
    std::uint64_t line_number = 0;
    while (!run.FIN.at_end()) {
        std::string_view line;
        run.report.check(run.FIN.read_line(line, run.S), "read", run.shown_input);
        ++line_number;
        if (run.FIN.line_was_cut())
            run.losses.count(run.long_lines, line_number);
        // Under the 255-byte join a long line keeps only the part of its addition that
        // fits; what does not is the rule's loss.
        std::string_view added = addition(line);
        if (added.size() > Line::capacity - line.size()) {
            run.losses.count(run.lost_by_rule, line_number);
            added = added.substr(0, Line::capacity - line.size());
        }
        run.report.check(run.FOUT.write_pieces(line, added, line_end), "write", run.shown_output);
    }
    run.finish();
    return 0;
}

}

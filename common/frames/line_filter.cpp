#include "common/frames/line_filter.h"

#include "common/cli/output_refusal.h"
#include "common/cli/program_help.h"
#include "common/cli/shown_name.h"
#include "common/frames/paired_files.h"

namespace common {

namespace {
    ProgramHelp help_of(LineFilter const& filter) { return { filter.tool, { &filter.usage_line, 1 } }; }

    // The command line answered before anything else is made.
    LineFilter const& answered(LineFilter const& filter, int argc, char** argv)
    {
        answer_help_or_version(help_of(filter), argc, argv);
        if (argc < 2)
            end_with_usage(help_of(filter));
        return filter;
    }
}

FilterRun::FilterRun(LineFilter const& filter, int argc, char** argv)
    : report(answered(filter, argc, argv).tool)
    // Words after the second are ignored; without a second word the output is the
    // empty name, which is standard output.
    , shown_input(shown_input_name(argv[1]))
    , shown_output(shown_output_name(argc > 2 ? argv[2] : ""))
    , losses(filter.tool, shown_input)
{
    long_lines = losses.kind(long_lines_kind);
    lost_by_rule = losses.kind(filter.loss_kind);
    std::string input_name = argv[1];
    std::string output_name = argc > 2 ? argv[2] : "";
    refuse_standard_output_onto_input(report, { { input_name }, { output_name, "output" } });
    open_paired_files(report, FIN, input_name, FOUT, output_name);
    kept.emplace(report, FOUT, shown_output);
}

void FilterRun::finish()
{
    report.check(FIN.close(), "close", shown_input);
    // Closing writes out the last buffered lines.
    report.check(FOUT.close(), "write", shown_output);
    losses.tell();
}

}

#include "common/line_filter.h"

#include "common/loss_report.h"
#include "common/output_refusal.h"
#include "common/paired_files.h"
#include "common/program_help.h"
#include "common/report.h"
#include "common/shown_name.h"
#include "common/text_stream.h"

#include <cstdint>
#include <string>

namespace common {

int run_line_filter(LineFilter const& filter, int argc, char** argv)
{
    ProgramHelp help { filter.tool, { &filter.usage_line, 1 } };
    answer_help_or_version(help, argc, argv);
    if (argc < 2)
        end_with_usage(help);
    Reporter report { filter.tool };
    // Words after the second are ignored; without a second word the output is the
    // empty name, which is standard output.
    std::string input_name = argv[1];
    std::string output_name = argc > 2 ? argv[2] : "";
    std::string shown_input = shown_input_name(input_name);
    std::string shown_output = shown_output_name(output_name);

    LossReport losses { filter.tool, shown_input };
    std::size_t const long_lines = losses.kind("lines longer than 255 bytes");
    std::size_t const lost_by_rule = losses.kind(filter.loss_kind);
    std::uint64_t line_number = 0;

    TextInput FIN;
    TextOutput FOUT;
    Line S;
    refuse_standard_output_onto_input(report, { { input_name } });
    open_paired_files(report, FIN, input_name, FOUT, output_name);
    KeptOutput kept { report, FOUT, shown_output };
    while (!FIN.at_end()) {
        std::string_view line;
        report.check(FIN.read_line(line, S), "read", shown_input);
        ++line_number;
        if (FIN.line_was_cut())
            losses.count(long_lines, line_number);
        // Under the 255-byte join a long line keeps only the part of its addition that
        // fits; what does not is the rule's loss.
        std::string_view addition = filter.addition(line);
        if (addition.size() > Line::capacity - line.size()) {
            losses.count(lost_by_rule, line_number);
            addition = addition.substr(0, Line::capacity - line.size());
        }
        report.check(FOUT.write_pieces(line, addition, std::string_view("\r\n")), "write", shown_output);
    }
    report.check(FIN.close(), "close", shown_input);
    // Closing writes out the last buffered lines.
    report.check(FOUT.close(), "write", shown_output);
    losses.tell();
    return 0;
}

}

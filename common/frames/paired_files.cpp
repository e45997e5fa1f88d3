#include "common/frames/paired_files.h"

#include "common/cli/output_refusal.h"
#include "common/cli/shown_name.h"

namespace common {

void open_paired_files(Reporter const& report, TextInput& input, std::string const& input_name,
    TextOutput& output, std::string const& output_name)
{
    report.check(input.open(input_name), "open", shown_input_name(input_name));
    // A closed standard input fails only at its first read, after the output was emptied.
    report.check(input.check_readable(), "read", shown_input_name(input_name));
    refuse_output_onto_input(report, output_name, { { input_name } });
    report.check(output.create(output_name), "create", shown_output_name(output_name));
}

}

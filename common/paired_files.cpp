/*
 * Opens the input and output of one run and refuses an output that is the input. The refusal for
 * standard output is a separate call, since it must come before any console text. The comparisons
 * are made by the platform layer on the files, not on the spelling of the names.
 */
#include "common/paired_files.h"

#include "platform/file_handle.h"
#include "platform/standard_input.h"
#include "platform/standard_output.h"

namespace common {

std::string shown_input_name(std::string const& name) { return name.empty() ? "standard input" : name; }

std::string shown_output_name(std::string const& name) { return name.empty() ? "standard output" : name; }

void refuse_standard_output_onto_input(Reporter const& report, std::string const& input_name,
    std::string const& output_name)
{
    // A named output passes here untested; open_paired_files compares it with the input.
    if (output_name.empty() && platform::standard_output_is_file(input_name))
        report.fail("write", shown_output_name(""),
            input_name.empty() ? "it is the file of standard input" : "it is the input file " + input_name);
}

void open_paired_files(Reporter const& report, TextInput& input, std::string const& input_name,
    TextOutput& output, std::string const& output_name)
{
    // The input is opened first, so a missing input ends the run before an output is created.
    report.check(input.open(input_name), "open", shown_input_name(input_name));
    if (!output_name.empty()) {
        // An empty input name has no path to compare, so the file behind standard input is tested
        // instead.
        if (input_name.empty() ? platform::standard_input_is_file(output_name)
                               : platform::same_file(input_name, output_name))
            report.fail("create", output_name,
                input_name.empty() ? "it is the file of standard input"
                                   : "it is the input file " + input_name);
    }
    report.check(output.create(output_name), "create", shown_output_name(output_name));
}

}

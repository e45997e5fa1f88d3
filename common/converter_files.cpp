/*
 * Opens a converter's input and then creates its output, passing the result of both steps to the
 * Reporter.
 */
#include "common/converter_files.h"

#include "platform/file_handle.h"

namespace common {

std::string shown_input_name(std::string const& name) { return name.empty() ? "standard input" : name; }

std::string shown_output_name(std::string const& name) { return name.empty() ? "standard output" : name; }

void open_converter_files(Reporter const& report, TextInput& input, std::string const& input_name,
    TextOutput& output, std::string const& output_name)
{
    report.check(input.open(input_name), "open", shown_input_name(input_name));
    // Tested before create, so that an output naming the input is reported before that file is
    // touched. Standard streams have no name to compare.
    if (!input_name.empty() && !output_name.empty() && platform::same_file(input_name, output_name))
        report.fail("create", output_name, "it is the input file " + input_name);
    report.check(output.create(output_name), "create", shown_output_name(output_name));
}

}

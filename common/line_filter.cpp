#include "common/line_filter.h"

#include "common/report.h"
#include "common/text_stream.h"
#include "platform/file_handle.h"
#include "platform/standard_output.h"

#include <string>

namespace common {

int run_line_filter(LineFilter const& filter, int argc, char** argv)
{
    if (argc < 2) {
        write_console_line(filter.usage_line);
        return 0;
    }
    Reporter report { filter.tool };
    // Words after the second are ignored; without a second word the output is the
    // empty name, which is standard output.
    std::string input_name = argv[1];
    std::string output_name = argc > 2 ? argv[2] : "";
    std::string shown_input = input_name.empty() ? "standard input" : input_name;
    std::string shown_output = output_name.empty() ? "standard output" : output_name;

    TextInput FIN;
    TextOutput FOUT;
    Line S;
    report.check(FIN.open(input_name), "open", shown_input);
    // Creating the output empties it: when it is the input file under any name, the
    // input would be lost before its first line was read. Standard output appending to
    // the input would be read back without end, until the disk is full.
    if (output_name.empty() ? platform::standard_output_is_file(input_name)
                            : platform::same_file(input_name, output_name))
        report.fail(output_name.empty() ? "write" : "create", shown_output,
            input_name.empty() ? "it is the file of standard input" : "it is the input file " + input_name);
    report.check(FOUT.create(output_name), "create", shown_output);
    while (!FIN.at_end()) {
        report.check(FIN.read_line(S), "read", shown_input);
        report.check(FOUT.write_line(filter.rewrite(S.view()).view()), "write", shown_output);
    }
    report.check(FIN.close(), "close", shown_input);
    // Closing writes out the last buffered lines.
    report.check(FOUT.close(), "write", shown_output);
    return 0;
}

}

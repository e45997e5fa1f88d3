#pragma once
// The two files of a tool that reads one text file and writes another (the file-list
// converters, the line filters): a failure to open either ends the run through the
// tool's reporter, and no output is ever created over the input.
#include "common/cli/report.h"
#include "common/io/text_stream.h"

#include <string>

namespace common {

// Opens the input, then creates the output; the empty names stand for standard input
// and standard output. An output that is the input file under any name (a link,
// another path), or the file that standard input reads, is refused before it is
// created, since creating it would empty the input before its first line was read; so
// is a standard input that cannot be read at all (closed), for the same reason.
void open_paired_files(Reporter const& report, TextInput& input, std::string const& input_name,
    TextOutput& output, std::string const& output_name);

}

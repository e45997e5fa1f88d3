#pragma once
// The two files of a tool that reads one text file and writes another (the file-list
// converters, the line filters): a failure to open either ends the run through the
// tool's reporter, and no output is ever created over the input.
#include "common/report.h"
#include "common/text_stream.h"

#include <string>

namespace common {

// How a file is named in a report: the empty name stands for a standard stream.
std::string shown_input_name(std::string const& name);
std::string shown_output_name(std::string const& name);

// A run whose output name is empty writes on standard output; when that appends to the
// input itself, the run would read back its own output without end. Called before the
// first console line, which would go to the input as well: such a run ends before
// anything is written.
void refuse_standard_output_onto_input(Reporter const& report, std::string const& input_name,
    std::string const& output_name);

// Opens the input, then creates the output. An output that is the input file under any
// name (a link, another path), or the file that standard input reads, is refused before
// it is created, since creating it would empty the input before its first line was read.
void open_paired_files(Reporter const& report, TextInput& input, std::string const& input_name,
    TextOutput& output, std::string const& output_name);

}

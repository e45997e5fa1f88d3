#pragma once
// No run writes over one of its own inputs: an output that is an input under any name,
// path or link, or through a redirection of a standard stream, is refused before
// anything is written. These give the cause a tool reports; each tool refuses through
// its own failure path.
#include "common/cli/report.h"

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace common {

// A file of a run as a refusal names it: "the input file bbs.seq", "the listing file
// afil", "the output file out.rnd". The empty name of an input is standard input, "the
// file of standard input"; of any other kind (an output of the empty name is standard
// output itself) it is no file.
struct RunFile {
    std::string_view name;
    std::string_view kind { "input" };
};

// Creating the output empties it, so an output that is one of the inputs would be lost
// before it was read. Gives the cause ("it is the input file NAME") when the named
// output is one of the inputs, or, for the empty input name, the file that standard
// input reads (a tool's answers too); nothing when it may be created. The empty output
// name (standard output) is the business of standard_output_onto_input. A file on disk
// the system will not identify may be any of them, and is refused as such.
std::optional<std::string> output_onto_input(std::string_view output_name, std::initializer_list<RunFile> inputs);

// Whatever a run writes on standard output, a banner or a prompt as much as converted
// lines, lands in the file standard output is. Gives the cause when standard output is
// a regular file that is one of the given files, the run's inputs and its named outputs,
// whatever its open mode (appending, or read and write as with 1<>); nothing otherwise.
// Called before the first console text.
std::optional<std::string> standard_output_onto_input(std::initializer_list<RunFile> inputs);

// True when standard output is a regular file, which every console text would change: a
// tool that learns its inputs only from its answers holds its texts until it knows them.
bool standard_output_is_a_file();

// The two refusals of a tool that reports through a Reporter: "cannot write standard
// output: CAUSE" and "cannot create NAME: CAUSE" (NAME as shown_name shows it).
void refuse_standard_output_onto_input(Reporter const& report, std::initializer_list<RunFile> inputs);
void refuse_output_onto_input(
    Reporter const& report, std::string_view output_name, std::initializer_list<RunFile> inputs);

// The same for a run whose files are known only as it runs (the images and lists of a
// command line, the images a catalogue names).
void refuse_standard_output_onto_input(Reporter const& report, std::span<RunFile const> inputs);
void refuse_output_onto_input(Reporter const& report, std::string_view output_name, std::span<RunFile const> inputs);

}

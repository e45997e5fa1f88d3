#pragma once
// What every program of the suite answers to --help and --version, and how a run whose
// argument count is wrong ends: with its usage text and exit status 2, so that a script
// that forgot an argument is not told that the run succeeded.
#include <span>
#include <string_view>

namespace common {

struct ProgramHelp {
    std::string_view program; // the name of the program and of its manual page
    // The console lines a wrong argument count writes, or for a program that has none
    // its first console line and a line of its syntax.
    std::span<std::string_view const> usage_lines;
};

// With "--help" or "--version" as the only argument, writes the usage lines, a line for
// each of the two options as GNU programs list theirs, "see PROGRAM(1)" and the home
// page; or "PROGRAM (diskette suite) VERSION" with the copyright, licence and warranty
// lines. Each line ends in CR LF, and the program ends with status 0; anything else
// returns at once. Nothing is read and no file is touched. Text that cannot be written
// is reported, and the status is 1.
void answer_help_or_version(ProgramHelp const& help, int argc, char** argv);

// Writes the usage lines and ends the program with status 2 (1 when they cannot be
// written).
[[noreturn]] void end_with_usage(ProgramHelp const& help);

}

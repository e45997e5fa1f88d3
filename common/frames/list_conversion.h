#pragma once
// One run of a file-list converter: its console texts, its two files and its one way of
// reporting a failure. Each converter's main routine owns one and does its own line
// rules between start and finish.
#include "common/cli/loss_report.h"
#include "common/cli/report.h"
#include "common/formats/fixed_string.h"
#include "common/io/text_stream.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace common {

struct ConverterTexts {
    std::string_view tool;        // the program's name, for its failure reports
    std::string_view banner_line; // printed first on every run
    std::string_view description_line;
    std::string_view usage_line;  // printed when the argument count is not 2, and by --help
    // The description line follows the argument check instead of the banner.
    bool description_after_check;
};

struct ListConversion {
    // With --help, --version or a wrong argument count, ends the program as
    // program_help.h says. Otherwise prints the console texts, opens the input and
    // creates the output. A standard output that is the input is refused before any
    // text is printed, since the text would land in the input.
    ListConversion(ConverterTexts const& texts, int argc, char** argv);
    // A run whose command line its program has answered already: the console lines are
    // printed, the input opened and the output created, as above.
    ListConversion(std::string_view tool, std::span<std::string_view const> console_lines, char const* input,
        char const* output);

    // The next line of the input, counted in line_number; a failed read ends the run with
    // its report, after the text converted before it is written out.
    void read_line(std::string_view& line);
    // The same, but a failed read is given back rather than reported, for a run that
    // holds lines it has not written yet: it writes them, then reports the failure
    // with report_read_failure.
    [[nodiscard]] Status read_line_or_failure(std::string_view& line);
    [[noreturn]] void report_read_failure(Status failure) const;
    // Ends the run with its report when a write to the output failed.
    void check_write(Status status) const
    {
        if (status.failed())
            report.check(status, "write", output_name);
    }
    // Declares the kind of output lines a reader of list text would cut at 255 bytes
    // where it stands among a converter's own kinds; undeclared, it comes after them all.
    void declare_long_output_lines();
    // The closing sequence of the open entry, which ends one output line.
    void close_entry();
    // The lone final quote, then the input and the output closed, in that order, and
    // what the run lost told.
    void finish();
    // The end of a run whose output lines are all closed already, each entry ending its
    // own: the input and the output closed, in that order, and what the run lost told.
    void finish_closed();

    std::string_view tool; // the program's name, for its reports
    Reporter report;
    // What the run lost of its input; the first kind is the lines longer than 255 bytes.
    LossReport losses;
    std::uint64_t line_number { 0 }; // of the line read last, from 1
    TextInput BBS;
    TextOutput OUT;
    std::string input_name;  // as reports name them: "standard input" for the empty name
    std::string output_name;
    std::optional<KeptOutput> kept; // OUT, while it is open

private:
    void start(std::span<std::string_view const> console_lines, char const* input, char const* output);
    void end_output_line(std::uint64_t length);

    Line m_spill; // a line that does not lie whole in the read buffer
    std::size_t m_long_lines { 0 };
    std::optional<std::size_t> m_long_output_lines;
    std::uint64_t m_output_line { 1 };
    std::uint64_t m_output_line_start { 0 }; // bytes written before the output line began
};

}

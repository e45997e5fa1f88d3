#pragma once
// One run of a file-list converter: its console texts, its two files and its one way of
// reporting a failure. Each converter's main routine owns one and does its own line
// rules between start and finish.
#include "common/fixed_string.h"
#include "common/report.h"
#include "common/text_stream.h"

#include <string>
#include <string_view>

namespace common {

struct ConverterTexts {
    std::string_view tool;        // the program's name, for its failure reports
    std::string_view banner_line; // printed first on every run
    std::string_view description_line;
    std::string_view usage_line;  // printed when the argument count is not 2
    // The description line follows the argument check instead of the banner.
    bool description_after_check;
};

struct ListConversion {
    // Prints the console texts and, with exactly two arguments, opens the input and
    // creates the output. A standard output that appends to the input is refused before
    // any text is printed, since the text would land in the input too.
    ListConversion(ConverterTexts const& texts, int argc, char** argv);

    // The usage line was printed: the run ends with status 0, no file touched.
    bool wrong_arguments() const { return !files_open; }

    // The next line of the input; a failed read ends the run with its report.
    void read_line(Line& line);
    // Ends the run with its report when a write to the output failed.
    void check_write(Status status) const;
    // The lone final quote, then the input and the output closed, in that order.
    void finish();

    Reporter report;
    TextInput BBS;
    TextOutput OUT;
    std::string input_name;  // as reports name them: "standard input" for the empty name
    std::string output_name;
    bool files_open { false };
};

}

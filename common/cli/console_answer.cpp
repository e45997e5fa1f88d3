/*
 * Puts a question and takes its answer as one line each; a failure of either the write or the read
 * ends the run through the reporter.
 */
#include "common/cli/console_answer.h"

namespace common {

std::string console_answer(Reporter const& report, TextInput& console, std::string_view prompt)
{
    write_console_line(report, prompt);
    return console_answer(report, console);
}

std::string console_answer(Reporter const& report, TextInput& console)
{
    Line answer;
    report.check(console.read_line(answer), "read", "standard input");
    return std::string(answer.view());
}

}

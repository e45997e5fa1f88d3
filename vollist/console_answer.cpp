/*
 * Writes the prompt as a console line, then returns the next line read, once report.check has
 * passed it.
 */
#include "vollist/console_answer.h"

namespace items {

std::string console_answer(
    common::Reporter const& report, common::TextInput& console, std::string_view prompt)
{
    common::write_console_line(report, prompt);
    common::Line answer;
    report.check(console.read_line(answer), "read", "standard input");
    return std::string(answer.view());
}

}

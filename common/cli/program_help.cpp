/*
 * Builds each answer as one string and hands it to end_after_writing, which writes it and exits.
 * answer_help_or_version therefore returns only when the arguments ask for neither option, and
 * belongs before the program's own work. The usage text is shared, so --help and a wrong argument
 * count show the same usage lines.
 */
#include "common/cli/program_help.h"

#include "common/cli/report.h"
#include "common/cli/suite_version.h"
#include "common/formats/line_end.h"
#include "common/io/error_code.h"

#include <cstdlib>
#include <string>

namespace common {

namespace {

    constexpr int usage_status = 2;

    std::string usage_text(ProgramHelp const& help)
    {
        std::string text;
        for (std::string_view line : help.usage_lines)
            text.append(line).append(line_end);
        return text;
    }

    // The whole text in one write, so a failure leaves no part of it behind.
    [[noreturn]] void end_after_writing(ProgramHelp const& help, std::string const& text, int status)
    {
        // This reporter has no kept outputs, so a failed write goes straight to its message and
        // status 1, and the status passed in is not used.
        Reporter report { help.program };
        report.check(from_os(platform::write_standard(1, text)), "write", "standard output");
        std::exit(status);
    }

}

void answer_help_or_version(ProgramHelp const& help, int argc, char** argv)
{
    // argc counts the program's name, so 2 means a single argument. With a second word after it,
    // "--help" is left to the program as an ordinary argument.
    if (argc != 2)
        return;
    std::string_view word = argv[1];
    if (word == "--help") {
        std::string text = usage_text(help);
        for (std::string_view line : { std::string_view("      --help     display this help and exit"),
                 std::string_view("      --version  output version information and exit") })
            text.append(line).append(line_end);
        text.append("see ").append(help.program).append("(1)").append(line_end);
        text.append("diskette suite home page: <").append(suite_home_page).append(">").append(line_end);
        end_after_writing(help, text, 0);
    }
    if (word == "--version") {
        std::string text = std::string(help.program).append(" (diskette suite) ").append(suite_version).append(line_end);
        text.append("Copyright (C) ").append(suite_copyright).append(line_end);
        text.append("License: MIT <https://opensource.org/licenses/MIT>").append(line_end);
        text.append("There is NO WARRANTY, to the extent permitted by law.").append(line_end);
        end_after_writing(help, text, 0);
    }
}

void end_with_usage(ProgramHelp const& help) { end_after_writing(help, usage_text(help), usage_status); }

}

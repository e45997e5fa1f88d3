/*
 * Writes a tool's messages and ends failed runs. Reporter's failures, whether from check() or
 * fail(), pass through fail(message), which writes out the kept outputs in the order they were
 * registered, and then through end(), which exits with 1. The runtime-error functions stand apart:
 * they write no kept output and exit with the error code itself.
 */
#include "common/cli/report.h"

#include "common/formats/line_end.h"
#include "common/io/text_output.h"

#include <cstdio>
#include <cstdlib>

namespace common {

namespace {

    std::string failure_message(std::string_view action, std::string_view file, std::string_view cause)
    {
        std::string message = "cannot ";
        message.append(action).append(" ").append(file).append(": ").append(cause);
        return message;
    }

    [[noreturn]] void end_with_runtime_error_on(int stream, ErrorCode code, Site site)
    {
        (void)platform::write_standard(stream, runtime_error_line(code, site).append(line_end));
        std::exit(code);
    }

}

std::string runtime_error_line(ErrorCode code, Site site)
{
    // The line takes 31 characters with a three-digit code, such as "Runtime error 002 at
    // 0001:0002.", so the buffer has room even for a code of ten digits.
    char text[48];
    std::snprintf(text, sizeof text, "Runtime error %03u at %04X:%04X.", static_cast<unsigned>(code),
        static_cast<unsigned>(site.segment), static_cast<unsigned>(site.offset));
    return text;
}

void end_with_runtime_error(ErrorCode code, Site site) { end_with_runtime_error_on(1, code, site); }

void end_with_runtime_error_on_standard_error(ErrorCode code, Site site) { end_with_runtime_error_on(2, code, site); }

void write_tool_line(std::string_view tool, std::string_view message)
{
    std::string line(tool);
    line.append(": ").append(message).append("\n");
    (void)platform::write_standard(2, line);
}

void write_failure_line(std::string_view tool, std::string_view action, std::string_view file, std::string_view cause)
{
    write_tool_line(tool, failure_message(action, file, cause));
}

void Reporter::fail(std::string_view action, std::string_view file, std::string_view cause) const
{
    fail(failure_message(action, file, cause));
}

void Reporter::fail(std::string_view message) const
{
    for (Kept const& kept : m_kept) {
        // A failed write calls end() and not fail(), which would start this loop again and meet
        // the same output once more. Outputs after the failed one are not written out here.
        if (Status status = kept.write_out(); status.failed())
            end(failure_message("write", kept.file, cause_text(status)));
    }
    end(message);
}

// Expects the kept outputs to have been dealt with by fail(): std::exit does not run the
// destructors of local objects, so what they still buffer is not written.
void Reporter::end(std::string_view message) const
{
    write_tool_line(m_tool, message);
    // Every output has been written out: ending here loses nothing a destructor would
    // have kept.
    std::exit(1);
}

void write_console_text(Reporter const& report, std::string_view text)
{
    // A failure here goes through the reporter, so the kept outputs are written out before the run
    // ends.
    report.check(console_text(text), "write", "standard output");
}

void write_console_line(Reporter const& report, std::string_view text)
{
    report.check(console_line(text), "write", "standard output");
}

}

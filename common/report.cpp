/*
 * Builds a failure message, writes it and ends the process; the write's result is dropped, so a
 * failed write still leads to the same exit status.
 */
#include "common/report.h"

#include <cstdio>
#include <cstdlib>

namespace common {

std::string runtime_error_line(ErrorCode code, Site site)
{
    // Even a ten-digit code makes only 38 characters, so the line and its closing zero byte fit.
    char text[48];
    std::snprintf(text, sizeof text, "Runtime error %03u at %04X:%04X.", static_cast<unsigned>(code),
        static_cast<unsigned>(site.segment), static_cast<unsigned>(site.offset));
    return text;
}

void end_with_runtime_error(ErrorCode code, Site site)
{
    (void)platform::write_standard(1, runtime_error_line(code, site) + "\r\n");
    std::exit(code);
}

void Reporter::fail(std::string_view action, std::string_view file, std::string_view cause) const
{
    std::string message = "cannot ";
    message.append(action).append(" ").append(file).append(": ").append(cause);
    fail(message);
}

void Reporter::fail(std::string_view message) const
{
    std::string line(m_tool);
    line.append(": ").append(message).append("\n");
    (void)platform::write_standard(2, line);
    std::exit(1);
}

}

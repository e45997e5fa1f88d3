#pragma once
// The two ways a tool reports a failure: the merger's runtime-error line on standard
// output, and a one-line message on standard error for every other tool.
#include "common/error_code.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace common {

// Where a runtime error arose: a place in the program, shown as SSSS:OOOO.
struct Site {
    std::uint16_t segment;
    std::uint16_t offset;
};

// "Runtime error 002 at 0001:0002." without its line end.
std::string runtime_error_line(ErrorCode code, Site site);

// Writes the runtime-error line (CR LF) on standard output and ends with the code.
[[noreturn]] void end_with_runtime_error(ErrorCode code, Site site);

// The report of every tool but the merger: "tool: cannot open name: cause" on standard
// error, then exit status 1.
class Reporter {
public:
    explicit Reporter(std::string_view tool)
        : m_tool(tool)
    {
    }

    // action is a verb such as "open", "create", "read" or "write".
    void check(Status status, std::string_view action, std::string_view file) const
    {
        if (status.failed())
            fail(action, file, cause_text(status));
    }
    [[noreturn]] void fail(std::string_view action, std::string_view file, std::string_view cause) const;
    // A message of the tool's own, written after "tool: ".
    [[noreturn]] void fail(std::string_view message) const;

private:
    std::string_view m_tool;
};

}

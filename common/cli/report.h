#pragma once
// The two ways a tool reports a failure: the merger's runtime-error line on standard
// output, and a one-line message on standard error for every other tool.
#include "common/io/error_code.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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
// The same line on standard error, for a run whose standard output is one of its
// inputs: the line would land in that input.
[[noreturn]] void end_with_runtime_error_on_standard_error(ErrorCode code, Site site);

// "tool: message" on standard error: the one writer of a tool's lines there, failures
// and warnings alike. A failure to write it is let go.
void write_tool_line(std::string_view tool, std::string_view message);

// "tool: cannot <action> <file>: <cause>" on standard error; a failure to write it is
// let go.
void write_failure_line(std::string_view tool, std::string_view action, std::string_view file, std::string_view cause);

// The report of every tool but the merger: "tool: cannot open name: cause" on standard
// error, then exit status 1.
//
// A run that fails keeps what it converted: the outputs kept by a KeptOutput are written
// out before the report, so each is left as a run that wrote every line or record at
// once would leave it. Should that writing fail, its failure is the one reported, since
// such a run would have met it first.
class Reporter {
public:
    explicit Reporter(std::string_view tool)
        : m_tool(tool)
    {
    }
    Reporter(Reporter const&) = delete;
    Reporter& operator=(Reporter const&) = delete;

    // action is a verb such as "open", "create", "read" or "write"; file is the name as
    // the report shows it (see shown_name.h).
    void check(Status status, std::string_view action, std::string_view file) const
    {
        if (status.failed())
            fail(action, file, cause_text(status));
    }
    [[noreturn]] void fail(std::string_view action, std::string_view file, std::string_view cause) const;
    // A message of the tool's own, written after "tool: ".
    [[noreturn]] void fail(std::string_view message) const;

private:
    struct Kept {
        std::function<Status()> write_out;
        std::string file;
    };
    [[noreturn]] void end(std::string_view message) const;
    friend class KeptOutput;

    std::string_view m_tool;
    std::vector<Kept> m_kept;
};

// While it lives, a failure reported through report first writes out what output holds
// (its close(), which writes out its buffers); file names the output in a report.
// Outputs are kept and let go in the reverse order.
class KeptOutput {
public:
    template<typename Output>
    KeptOutput(Reporter& report, Output& output, std::string file)
        : m_report(report)
    {
        m_report.m_kept.push_back({ [&output] { return output.close(); }, std::move(file) });
    }
    ~KeptOutput() { m_report.m_kept.pop_back(); }
    KeptOutput(KeptOutput const&) = delete;
    KeptOutput& operator=(KeptOutput const&) = delete;

private:
    Reporter& m_report;
};

// Console text on standard output, written at once (a line ends in CR LF). A text that
// cannot be written ends the run: "tool: cannot write standard output: CAUSE".
void write_console_text(Reporter const& report, std::string_view text);
void write_console_line(Reporter const& report, std::string_view text);

}

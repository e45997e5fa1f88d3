/*
 * Carries a file-list conversion from its command line to its report of losses. Both constructors
 * end in start, which prints the console lines and opens the files; reading then goes through
 * read_line or read_line_or_failure, and finish or finish_closed ends the run. Output lines are
 * measured as differences between readings of OUT.bytes_written(), so end_output_line must run
 * once a line is complete and before the next one begins.
 */
#include "common/frames/list_conversion.h"

#include "common/cli/output_refusal.h"
#include "common/cli/program_help.h"
#include "common/cli/shown_name.h"
#include "common/frames/list_entry.h"
#include "common/frames/paired_files.h"

#include <array>

namespace common {

namespace {
    constexpr int converter_arguments = 3; // the program, the input, the output
    // A reader of list text keeps this much of a line.
    constexpr std::uint64_t line_capacity = Line::capacity;
}

// The members are built before the argument count is checked, so argv[1] is read for losses only
// when the count is already right.
ListConversion::ListConversion(ConverterTexts const& texts, int argc, char** argv)
    : tool(texts.tool)
    , report(texts.tool)
    , losses(texts.tool, argc == converter_arguments ? shown_input_name(argv[1]) : std::string())
    , m_long_lines(losses.kind(long_lines_kind))
{
    // A wrong argument count shows what a run shows before its argument check, then the
    // usage line.
    std::array<std::string_view, 3> usage_lines { texts.banner_line, texts.description_line, texts.usage_line };
    ProgramHelp help { texts.tool, usage_lines };
    // The usage line takes the description's place and the view shrinks to two lines: banner, then
    // usage.
    if (texts.description_after_check) {
        usage_lines[1] = texts.usage_line;
        help.usage_lines = { usage_lines.data(), 2 };
    }
    answer_help_or_version(help, argc, argv);
    if (argc != converter_arguments)
        end_with_usage(help);

    std::array<std::string_view, 2> console_lines { texts.banner_line, texts.description_line };
    start(console_lines, argv[1], argv[2]);
}

ListConversion::ListConversion(
    std::string_view tool_name, std::span<std::string_view const> console_lines, char const* input, char const* output)
    : tool(tool_name)
    , report(tool_name)
    , losses(tool_name, shown_input_name(input))
    , m_long_lines(losses.kind(long_lines_kind))
{
    start(console_lines, input, output);
}

void ListConversion::start(std::span<std::string_view const> console_lines, char const* input, char const* output)
{
    refuse_standard_output_onto_input(report, { { input }, { output, "output" } });
    for (std::string_view line : console_lines)
        write_console_line(report, line);
    input_name = shown_input_name(input);
    output_name = shown_output_name(output);
    open_paired_files(report, BBS, input, OUT, output);
    kept.emplace(report, OUT, output_name);
}

void ListConversion::read_line(std::string_view& line)
{
    if (Status status = read_line_or_failure(line); status.failed())
        report_read_failure(status);
}

Status ListConversion::read_line_or_failure(std::string_view& line)
{
    if (Status status = BBS.read_line(line, m_spill); status.failed())
        return status;
    // Counted before a cut is recorded, so the loss carries this line's own number; a failed read
    // leaves the count alone.
    ++line_number;
    if (BBS.line_was_cut())
        losses.count(m_long_lines, line_number);
    return success();
}

void ListConversion::report_read_failure(Status failure) const
{
    report.check(failure, "read", input_name);
    report.fail("read", input_name, cause_text(failure)); // not reached: the status is a failure
}

void ListConversion::declare_long_output_lines()
{
    m_long_output_lines = losses.kind("output lines longer than 255 bytes");
}

// The output's length is known from the bytes written, so no piece is measured twice.
void ListConversion::end_output_line(std::uint64_t length)
{
    // The line end is not part of length: 255 bytes still fit, 256 are counted as a loss.
    if (length > line_capacity) {
        if (!m_long_output_lines)
            declare_long_output_lines();
        losses.count(*m_long_output_lines, m_output_line);
    }
    ++m_output_line;
    m_output_line_start = OUT.bytes_written();
}

void ListConversion::close_entry()
{
    // Taken before the write, which also adds CR and LF: with 40 bytes since the line began, the
    // length is 41, though 43 will have been written.
    std::uint64_t length = OUT.bytes_written() + 1 - m_output_line_start; // the quote is part of it
    check_write(write_entry_closing(OUT));
    end_output_line(length);
}

void ListConversion::finish()
{
    check_write(write_final_quote(OUT));
    // Measured after the write, unlike in close_entry, because no line end follows this quote.
    end_output_line(OUT.bytes_written() - m_output_line_start);
    finish_closed();
}

void ListConversion::finish_closed()
{
    report.check(BBS.close(), "close", input_name);
    // Closing writes out the last buffered text.
    check_write(OUT.close());
    losses.tell();
}

}

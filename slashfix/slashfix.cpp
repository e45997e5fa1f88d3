// slashfix: copies records of a name, a size and a date, writing each date as MM-DD-YY
// and each size as a plain number, from a source file to a new target file.
#include "common/cli/console_answer.h"
#include "common/cli/loss_report.h"
#include "common/cli/output_refusal.h"
#include "common/cli/program_help.h"
#include "common/cli/report.h"
#include "common/cli/shown_name.h"
#include "common/io/named_files.h"
#include "common/io/text_stream.h"
#include "slashfix/date_form.h"
#include "slashfix/size_form.h"
#include "platform/file_name.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view tool = "slashfix";
constexpr std::string_view title_line = "Program to convert date format from mm/dd/yy to mm-dd-yy";
constexpr std::array<std::string_view, 2> help_lines = { title_line, "command syntax: SLASHFIX" };
constexpr std::string_view source_prompt = "enter source filename";
constexpr std::string_view target_prompt = "enter target filename";

// The end is looked for only before a record: a source that ends inside one fails, and
// that record is not written.
common::Status further_item(common::TextInput& source)
{
    return source.at_end() ? common::failure(common::error::disk_read) : common::success();
}

}

int main(int argc, char** argv)
{
    common::answer_help_or_version({ tool, help_lines }, argc, argv);
    common::Reporter report { tool };
    common::TextInput console;
    report.check(console.open_console(), "open", "standard input");
    std::string source_name;
    std::string target_name;
    if (common::standard_output_is_a_file()) {
        // Every console text would land in that file, and the source is known only from
        // the answers: the title and the prompts wait until the file is known to be
        // neither the source nor the answers.
        source_name = common::console_answer(report, console);
        target_name = common::console_answer(report, console);
        auto file_or_none = [](std::string const& name) { return common::names_a_file(name) ? name : std::string(); };
        std::string const source = file_or_none(source_name);
        std::string const target = file_or_none(target_name);
        common::refuse_standard_output_onto_input(report, { { source, "source" }, { "" }, { target, "target" } });
        common::write_console_line(report, title_line);
        common::write_console_line(report, source_prompt);
        common::write_console_line(report, target_prompt);
    } else {
        common::write_console_line(report, title_line);
        source_name = common::console_answer(report, console, source_prompt);
        target_name = common::console_answer(report, console, target_prompt);
    }

    // The source /dev/stdin is the rest of the console input, read through the console's
    // own buffer: opened anew it would start again at the answers of a file, and lose
    // the byte read after an answer's CR from a pipe.
    common::TextInput named_source;
    bool const source_is_console = platform::names_standard_input(source_name);
    common::TextInput& source = source_is_console ? console : named_source;
    common::TextOutput target;
    std::string shown_source = common::shown_typed_name(source_name);
    std::string shown_target = common::shown_typed_name(target_name);
    if (source_is_console)
        console.read_in_blocks();
    else
        report.check(common::open_named_file(source, source_name), "open", shown_source);
    // Creating the target empties it: as the source under any name, or as the answers,
    // the source would be lost before its first record was read.
    common::refuse_output_onto_input(report, target_name, { { source_name, "source" }, { "" } });
    report.check(common::create_named_file(target, target_name), "create", shown_target);
    // A source that fails part way leaves the target with every record read before.
    common::KeptOutput kept { report, target, shown_target };

    common::LossReport losses { tool, shown_source };
    std::size_t const cut_items = losses.kind("items cut at 255 bytes", common::LossPlace::record);
    std::uint64_t record = 0; // counted from 0
    // Each item is a view of the read buffer, valid until the next read: it goes into
    // the line at once. The line's storage serves every record of the run.
    common::Line spill;
    std::string_view item;
    std::string line;
    auto read_item = [&] {
        report.check(source.read_item(item, spill), "read", shown_source);
        if (source.line_was_cut())
            losses.count(cut_items, record);
    };
    for (; !source.at_end(); ++record) {
        read_item();
        line.assign(item);
        line += ',';
        report.check(further_item(source), "read", shown_source);
        read_item();
        slashfix::append_size_form(line, item);
        line += ',';
        report.check(further_item(source), "read", shown_source);
        read_item();
        slashfix::append_date_form(line, item);
        report.check(target.write_line(line), "write", shown_target);
    }
    report.check(source.close(), "close", shown_source);
    // Closing writes out the last buffered lines.
    report.check(target.close(), "write", shown_target);
    losses.tell();
    return 0;
}

// slashfix: copies records of a name, a size and a date, writing each date as MM-DD-YY
// and each size as a plain number, from a source file to a new target file.
#include "common/console_answer.h"
#include "common/named_files.h"
#include "common/read_check.h"
#include "common/report.h"
#include "common/text_stream.h"
#include "platform/file_handle.h"
#include "slashfix/date_form.h"
#include "slashfix/item_number.h"
#include "slashfix/number_form.h"

#include <string>
#include <string_view>

namespace {

constexpr std::string_view title_line = "Program to convert date format from mm/dd/yy to mm-dd-yy";
constexpr std::string_view source_prompt = "enter source filename";
constexpr std::string_view target_prompt = "enter target filename";

// The end is looked for only before a record: a source that ends inside one fails, and
// that record is not written.
common::Status further_item(common::TextInput& source)
{
    return source.at_end() ? common::failure(common::error::disk_read) : common::success();
}

// A size that is no number is written back as it was read, so nothing of it is lost.
std::string size_text(slashfix::NumericItem const& size)
{
    return size.value ? slashfix::positional_form(*size.value) : std::string(size.text.view());
}

}

int main()
{
    common::Reporter report { "slashfix" };
    common::write_console_line(title_line);

    common::TextInput console;
    report.check(console.open_console(), "open", "standard input");
    std::string source_name = common::console_answer(report, console, source_prompt);
    std::string target_name = common::console_answer(report, console, target_prompt);

    common::TextInput source;
    common::TextOutput target;
    report.check(common::open_named_file(source, source_name), "open", common::shown_name(source_name));
    // Creating the target empties it: as the source under any name, the source would be
    // lost before its first record was read.
    if (platform::same_file(source_name, target_name))
        report.fail("create", common::shown_name(target_name), "it is the source file " + source_name);
    report.check(common::create_named_file(target, target_name), "create", common::shown_name(target_name));

    common::Line name;
    slashfix::NumericItem size;
    common::Line date;
    std::string line; // its storage serves every line of the run
    while (!source.at_end()) {
        common::check_read(report, source.read_item(name), source, target);
        common::check_read(report, further_item(source), source, target);
        common::check_read(report, slashfix::read_numeric_item(source, size), source, target);
        common::check_read(report, further_item(source), source, target);
        common::check_read(report, source.read_item(date), source, target);
        line.assign(name.view());
        line += ',';
        line += size_text(size);
        line += ',';
        line += slashfix::date_in_dash_form(date.view());
        report.check(target.write_line(line), "write", target_name);
    }
    report.check(source.close(), "close", source_name);
    // Closing writes out the last buffered lines.
    report.check(target.close(), "write", target_name);
    return 0;
}

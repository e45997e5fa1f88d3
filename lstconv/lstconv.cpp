// lstconv: turns a PCBoard file list (PCBFILES.LST) into list text, one line per listed
// file: the quoted name field and the quoted description, continuation lines joined on.
#include "common/formats/columns.h"
#include "common/formats/text_ops.h"
#include "common/frames/list_conversion.h"
#include "common/frames/list_entry.h"
#include "platform/keyboard_break.h"

#include <string>
#include <string_view>

namespace {

constexpr std::string_view banner_line = "LSTCONV version 1.0, 1990: PCBoard file list converter";
constexpr std::string_view description_line = "converts PCBFILES.LST format to delimited ASCII (BBS.TXT)";
constexpr std::string_view usage_line = "command syntax: LSTCONV <infile> <outfile>";

// A continuation line carries "|" here; an entry line with it joins the open entry.
constexpr int bar_column = 32;
constexpr int description_column = 34;
// The first dot of the line up to this column makes the line an entry line.
constexpr int last_dot_column = 9;
// A file without an extension is still an entry when its date stands here.
constexpr int date_column = 24;
constexpr int undotted_name_columns = 8;
// What a name without an extension gets in place of one: the name the directory
// listings give such a file, so the merger can match the two.
constexpr std::string_view missing_extension = ".   ";

bool printable_first(std::string_view line)
{
    int first = common::column_byte(line, 1);
    return first >= '!' && first <= '~';
}

// Headings, separators and summaries; blank-led lines other than continuations.
bool dropped(std::string_view BLINE)
{
    return BLINE.empty() || common::columns_hold(BLINE, 1, "There are")
        || common::columns_hold(BLINE, 1, "~~~") || common::columns_hold(BLINE, 1, "***")
        || (!printable_first(BLINE) && common::column_byte(BLINE, bar_column) != '|');
}

bool digit_at(std::string_view line, int column)
{
    int c = common::column_byte(line, column);
    return c >= '0' && c <= '9';
}

bool date_separator_at(std::string_view line, int column)
{
    int c = common::column_byte(line, column);
    return c == '-' || c == '/';
}

// Two digits, "-" or "/", two digits, "-" or "/", two digits.
bool dated(std::string_view line)
{
    int const c = date_column;
    return digit_at(line, c) && digit_at(line, c + 1) && date_separator_at(line, c + 2) && digit_at(line, c + 3)
        && digit_at(line, c + 4) && date_separator_at(line, c + 5) && digit_at(line, c + 6) && digit_at(line, c + 7);
}

}

int main(int argc, char** argv)
{
    platform::end_on_keyboard_break();
    common::ListConversion run { { "lstconv", banner_line, description_line, usage_line, false }, argc, argv };

    std::size_t const unnamed = run.losses.kind("lines kept as text without a name");
    int P = 0;
    int FLG = 1; // the first accepted line has no entry before it to close
    while (!run.BBS.at_end()) {
        std::string_view line;
        run.read_line(line);
        if (dropped(line))
            continue;
        bool joins_open_entry = common::column_byte(line, bar_column) == '|';
        if (!joins_open_entry && FLG == 0)
            run.close_entry();
        bool starts_output_line = !joins_open_entry || FLG == 1;
        P = common::find('.', line);
        FLG = 0;
        if (P >= 1 && P <= last_dot_column) {
            run.check_write(common::write_dotted_entry(run.OUT, line, 1, P, description_column));
        } else if (!joins_open_entry && dated(line)) {
            run.check_write(common::write_entry_opening(run.OUT,
                common::name_field(common::cut(line, 1, undotted_name_columns), missing_extension),
                common::from_column(line, description_column)));
        } else {
            if (starts_output_line)
                run.losses.count(unnamed, run.line_number);
            run.check_write(common::write_continuation(run.OUT, line, description_column));
        }
    }
    run.finish();
    return 0;
}

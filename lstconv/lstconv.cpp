// lstconv: turns a PCBoard file list (PCBFILES.LST) into list text, one line per listed
// file: the quoted name field and the quoted description, continuation lines joined on.
#include "common/columns.h"
#include "common/paired_files.h"
#include "common/list_entry.h"
#include "common/report.h"
#include "common/text_ops.h"
#include "common/text_stream.h"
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

}

int main(int argc, char** argv)
{
    platform::end_on_keyboard_break();
    common::Reporter report { "lstconv" };
    // Before the banner, which would land in the input as well.
    if (argc == 3)
        common::refuse_standard_output_onto_input(report, argv[1], argv[2]);
    common::write_console_line(banner_line);
    common::write_console_line(description_line);
    if (argc != 3) {
        common::write_console_line(usage_line);
        return 0;
    }

    std::string const input_name = common::shown_input_name(argv[1]);
    std::string const output_name = common::shown_output_name(argv[2]);
    common::TextInput BBS;
    common::TextOutput OUT;
    common::open_paired_files(report, BBS, argv[1], OUT, argv[2]);

    common::Line BLINE;
    int P = 0;
    int FLG = 1; // the first accepted line has no entry before it to close
    while (!BBS.at_end()) {
        report.check(BBS.read_line(BLINE), "read", input_name);
        std::string_view line = BLINE.view();
        if (dropped(line))
            continue;
        if (common::column_byte(line, bar_column) != '|' && FLG == 0)
            report.check(common::write_entry_closing(OUT), "write", output_name);
        P = common::find('.', line);
        FLG = 0;
        if (P >= 1 && P <= last_dot_column)
            report.check(common::write_dotted_entry(OUT, line, 1, P, description_column), "write", output_name);
        else
            report.check(common::write_continuation(OUT, line, description_column), "write", output_name);
    }
    report.check(common::write_final_quote(OUT), "write", output_name);
    report.check(BBS.close(), "close", input_name);
    // Closing writes out the last buffered text.
    report.check(OUT.close(), "write", output_name);
    return 0;
}

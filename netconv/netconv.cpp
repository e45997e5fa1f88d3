// netconv: turns the file list of the execnet network, a PCBoard list with its columns
// one to the right, into list text, one line per listed file: the quoted name field and
// the quoted description, continuation lines joined on.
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

constexpr std::string_view banner_line = "NETCONV version 1.0, 1990: execnet file list converter";
constexpr std::string_view usage_line = "command format: NETLIST <infile> <outfile>";
constexpr std::string_view description_line = "converts execnet PCBFILES.LST to BBS.TXT";

// Column 1 is no part of the name; the date's first dash stands in column 27 of an
// entry line.
constexpr int name_column = 2;
constexpr int dash_column = 27;
constexpr int description_column = 35;
// The first dot of the line up to this column makes the line an entry line.
constexpr int last_dot_column = 10;
constexpr int continuation_indent = 34;

// A rule of dashes has a dash in column 27 like an entry line; its first five dashes
// (from column 2) mark it.
bool separator(std::string_view BLINE) { return common::columns_hold(BLINE, 2, "-----"); }

}

int main(int argc, char** argv)
{
    platform::end_on_keyboard_break();
    common::Reporter report { "netconv" };
    // Before the banner, which would land in the input as well.
    if (argc == 3)
        common::refuse_standard_output_onto_input(report, argv[1], argv[2]);
    common::write_console_line(banner_line);
    if (argc != 3) {
        common::write_console_line(usage_line);
        return 0;
    }
    common::write_console_line(description_line);

    std::string const input_name = common::shown_input_name(argv[1]);
    std::string const output_name = common::shown_output_name(argv[2]);
    common::TextInput BBS;
    common::TextOutput OUT;
    common::open_paired_files(report, BBS, argv[1], OUT, argv[2]);

    common::Line BLINE;
    std::string const SPC(continuation_indent, ' ');
    int P = 0;
    int FLG = 1; // the first accepted line has no entry before it to close
    while (!BBS.at_end()) {
        report.check(BBS.read_line(BLINE), "read", input_name);
        std::string_view line = BLINE.view();
        bool continuation = common::columns_hold(line, 1, SPC);
        if (!(continuation || common::column_byte(line, dash_column) == '-') || separator(line))
            continue;
        if (!continuation && FLG == 0)
            report.check(common::write_entry_closing(OUT), "write", output_name);
        P = common::find('.', line);
        FLG = 0;
        if (P >= 1 && P <= last_dot_column)
            report.check(common::write_dotted_entry(OUT, line, name_column, P, description_column), "write", output_name);
        else
            report.check(common::write_continuation(OUT, line, description_column), "write", output_name);
    }
    report.check(common::write_final_quote(OUT), "write", output_name);
    report.check(BBS.close(), "close", input_name);
    // Closing writes out the last buffered text.
    report.check(OUT.close(), "write", output_name);
    return 0;
}

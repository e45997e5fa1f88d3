// netconv: turns the file list of the execnet network, a PCBoard list with its columns
// one to the right, into list text, one line per listed file: the quoted name field and
// the quoted description, continuation lines joined on.
#include "common/formats/columns.h"
#include "common/formats/text_ops.h"
#include "common/frames/list_conversion.h"
#include "common/frames/list_entry.h"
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
    common::ListConversion run { { "netconv", banner_line, description_line, usage_line, true }, argc, argv };

    std::size_t const unnamed = run.losses.kind("lines kept as text without a name");
    run.declare_long_output_lines();
    std::size_t const name_in_column_1 = run.losses.kind("names starting in column 1 lost their first character");
    std::string const SPC(continuation_indent, ' ');
    int P = 0;
    int FLG = 1; // the first accepted line has no entry before it to close
    while (!run.BBS.at_end()) {
        std::string_view line;
        run.read_line(line);
        bool continuation = common::columns_hold(line, 1, SPC);
        if (!(continuation || common::column_byte(line, dash_column) == '-') || separator(line))
            continue;
        if (!continuation && FLG == 0)
            run.close_entry();
        bool starts_output_line = !continuation || FLG == 1;
        P = common::find('.', line);
        FLG = 0;
        if (P >= 1 && P <= last_dot_column) {
            // A dot in column 1 is kept as the extension's; any other byte there is lost.
            if (P > 1 && line.front() != ' ')
                run.losses.count(name_in_column_1, run.line_number);
            run.check_write(common::write_dotted_entry(run.OUT, line, name_column, P, description_column));
        } else {
            if (starts_output_line)
                run.losses.count(unnamed, run.line_number);
            run.check_write(common::write_continuation(run.OUT, line, description_column));
        }
    }
    run.finish();
    return 0;
}

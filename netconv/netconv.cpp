// netconv: turns the file list of the execnet network, a PCBoard list with its columns
// one to the right, into list text, one line per listed file: the quoted name field and
// the quoted description, continuation lines joined on.
#include "common/frames/list_conversion.h"
#include "common/frames/list_entry.h"
#include "lists/execnet_layout.h"
#include "platform/keyboard_break.h"

#include <string_view>

namespace {

constexpr std::string_view banner_line = "NETCONV version 1.0, 1990: execnet file list converter";
constexpr std::string_view usage_line = "command format: NETLIST <infile> <outfile>";
constexpr std::string_view description_line = "converts execnet PCBFILES.LST to BBS.TXT";

}

int main(int argc, char** argv)
{
    platform::end_on_keyboard_break();
    common::ListConversion run { { "netconv", banner_line, description_line, usage_line, true }, argc, argv };

    std::size_t const unnamed = run.losses.kind("lines kept as text without a name");
    run.declare_long_output_lines();
    std::size_t const name_in_column_1 = run.losses.kind("names starting in column 1 lost their first character");
    int FLG = 1; // the first accepted line has no entry before it to close
    while (!run.BBS.at_end()) {
        std::string_view line;
        run.read_line(line);
        lists::execnet::ListLine sorted = lists::execnet::classify(line);
        if (sorted.kind == lists::execnet::LineKind::dropped)
            continue;
        if (!sorted.continuation && FLG == 0)
            run.close_entry();
        bool starts_output_line = !sorted.continuation || FLG == 1;
        FLG = 0;
        if (sorted.kind == lists::execnet::LineKind::entry) {
            if (sorted.name_lost_first_character)
                run.losses.count(name_in_column_1, run.line_number);
            run.check_write(common::write_entry_opening(run.OUT, sorted.name, sorted.text));
        } else {
            if (starts_output_line)
                run.losses.count(unnamed, run.line_number);
            run.check_write(run.OUT.write_pieces(std::string_view(" "), sorted.text));
        }
    }
    run.finish();
    return 0;
}

// lstconv: turns a PCBoard file list (PCBFILES.LST) into list text, one line per listed
// file: the quoted name field and the quoted description, continuation lines joined on.
#include "common/frames/list_conversion.h"
#include "common/frames/list_entry.h"
#include "lists/pcboard_layout.h"
#include "platform/keyboard_break.h"

#include <string_view>

namespace {

constexpr std::string_view banner_line = "LSTCONV version 1.0, 1990: PCBoard file list converter";
constexpr std::string_view description_line = "converts PCBFILES.LST format to delimited ASCII (BBS.TXT)";
constexpr std::string_view usage_line = "command syntax: LSTCONV <infile> <outfile>";

}

int main(int argc, char** argv)
{
    platform::end_on_keyboard_break();
    common::ListConversion run { { "lstconv", banner_line, description_line, usage_line, false }, argc, argv };

    std::size_t const unnamed = run.losses.kind("lines kept as text without a name");
    int FLG = 1; // the first accepted line has no entry before it to close
    while (!run.BBS.at_end()) {
        std::string_view line;
        run.read_line(line);
        lists::pcboard::ListLine sorted = lists::pcboard::classify(line);
        if (sorted.kind == lists::pcboard::LineKind::dropped)
            continue;
        if (!sorted.joins_open_entry && FLG == 0)
            run.close_entry();
        bool starts_output_line = !sorted.joins_open_entry || FLG == 1;
        FLG = 0;
        if (sorted.kind == lists::pcboard::LineKind::entry) {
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

// brentcnv: turns a file list in the Brentwood layout into list text, one line per
// listed file: the quoted name field and the quoted description, continuation lines
// joined on. Its console texts carry the name of the PCBoard converter it was made from.
#include "common/frames/list_conversion.h"
#include "common/frames/list_entry.h"
#include "lists/brentwood_layout.h"
#include "platform/keyboard_break.h"

#include <string_view>

namespace {

constexpr std::string_view banner_line = "LSTCONV version 1.0, 1990: Brentwood file list converter";
constexpr std::string_view description_line = "converts Brentwood format to delimited ASCII";
constexpr std::string_view usage_line = "command syntax: LSTCONV <infile> <outfile>";

}

int main(int argc, char** argv)
{
    platform::end_on_keyboard_break();
    common::ListConversion run { { "brentcnv", banner_line, description_line, usage_line, false }, argc, argv };

    std::size_t const last_character_lost = run.losses.kind("lines lost their last character");
    run.declare_long_output_lines();
    int FLG = 0; // 1 while an entry is open on the output
    while (!run.BBS.at_end()) {
        std::string_view line;
        run.read_line(line);
        lists::brentwood::ListLine sorted = lists::brentwood::classify(line);
        if (sorted.kind == lists::brentwood::LineKind::dropped)
            continue;
        bool blank_led = sorted.kind == lists::brentwood::LineKind::continuation;
        // Continuation text with no entry open to take it.
        if (blank_led && FLG == 0)
            continue;
        if (sorted.last_character_lost)
            run.losses.count(last_character_lost, run.line_number);
        if (blank_led) {
            run.check_write(run.OUT.write_text(sorted.text));
            continue;
        }
        if (FLG == 1) {
            run.close_entry();
            FLG = 0;
        }
        FLG = 1;
        run.check_write(common::write_entry_opening(run.OUT, sorted.name, sorted.text));
    }
    run.finish();
    return 0;
}

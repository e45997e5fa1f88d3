// brentcnv: turns a file list in the Brentwood layout into list text, one line per
// listed file: the quoted name field and the quoted description, continuation lines
// joined on. Its console texts carry the name of the PCBoard converter it was made from.
#include "common/formats/columns.h"
#include "common/formats/text_ops.h"
#include "common/frames/list_conversion.h"
#include "common/frames/list_entry.h"
#include "platform/keyboard_break.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view banner_line = "LSTCONV version 1.0, 1990: Brentwood file list converter";
constexpr std::string_view description_line = "converts Brentwood format to delimited ASCII";
constexpr std::string_view usage_line = "command syntax: LSTCONV <infile> <outfile>";

constexpr char form_feed = 0x0C;
constexpr int name_columns = 12;
constexpr int description_column = 34;
constexpr std::size_t root_limit = 8;
constexpr int extension_limit = 4;

// The text an entry or continuation line adds: column 34 up to, but not including, the
// line's last character, which the Brentwood layout fills with a blank.
std::string_view description_text(std::string_view line)
{
    return common::cut(line, description_column, static_cast<int>(line.size()) - description_column);
}

// Page breaks, headings, separators and summaries; blank-led lines without text in
// column 34.
bool dropped(std::string_view BLINE)
{
    int first = common::column_byte(BLINE, 1);
    int text_start = common::column_byte(BLINE, description_column); // -1 past the end
    return first == form_feed || BLINE.empty() || common::columns_hold(BLINE, 1, "~~~")
        || common::columns_hold(BLINE, 1, "***") || (first == ' ' && (text_start == ' ' || text_start < 0))
        || common::columns_hold(BLINE, 1, "There are");
}

// Splits the name columns as a path: what lies up to the last backslash or colon is no
// part of the name; the root is what comes before the first dot, cut to 8 characters,
// and the extension the dot and up to three more characters.
void split_name(std::string_view FN, std::string_view& N, std::string_view& E)
{
    std::string_view R = FN;
    for (std::size_t at = FN.size(); at > 0; --at) {
        if (FN[at - 1] == '\\' || FN[at - 1] == ':') {
            R = FN.substr(at);
            break;
        }
    }
    auto dot = R.find('.');
    N = R.substr(0, std::min(dot, root_limit));
    E = dot == std::string_view::npos ? std::string_view() : common::cut(R, static_cast<int>(dot) + 1, extension_limit);
}

}

int main(int argc, char** argv)
{
    platform::end_on_keyboard_break();
    common::ListConversion run { { "brentcnv", banner_line, description_line, usage_line, false }, argc, argv };

    std::size_t const last_character_lost = run.losses.kind("lines lost their last character");
    run.declare_long_output_lines();
    std::string_view FN, N, E; // the name columns and their two parts, within BLINE
    int FLG = 0; // 1 while an entry is open on the output
    while (!run.BBS.at_end()) {
        std::string_view line;
        run.read_line(line);
        if (dropped(line))
            continue;
        bool blank_led = line.front() == ' ';
        // Continuation text with no entry open to take it.
        if (blank_led && FLG == 0)
            continue;
        // The layout fills the last column with a blank; anything else there is lost.
        if (line.size() >= description_column && line.back() != ' ')
            run.losses.count(last_character_lost, run.line_number);
        if (blank_led) {
            run.check_write(run.OUT.write_text(description_text(line)));
            continue;
        }
        if (FLG == 1) {
            run.close_entry();
            FLG = 0;
        }
        FN = common::cut(line, 1, name_columns);
        split_name(FN, N, E);
        FLG = 1;
        run.check_write(common::write_entry_opening(run.OUT, common::name_field(N, E), description_text(line)));
    }
    run.finish();
    return 0;
}

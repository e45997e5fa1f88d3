// brentcnv: turns a file list in the Brentwood layout into list text, one line per
// listed file: the quoted name field and the quoted description, continuation lines
// joined on. Its console texts carry the name of the PCBoard converter it was made from.
#include "common/frames/list_conversion.h"
#include "lists/layout_conversion.h"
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
    lists::convert_list(run, lists::Layout::brentwood);
    return 0;
}

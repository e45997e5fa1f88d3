// netconv: turns the file list of the execnet network, a PCBoard list with its columns
// one to the right, into list text, one line per listed file: the quoted name field and
// the quoted description, continuation lines joined on.
#include "common/frames/list_conversion.h"
#include "lists/layout_conversion.h"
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
    lists::convert_list(run, lists::Layout::execnet);
    return 0;
}

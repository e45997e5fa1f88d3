// lstconv: turns a PCBoard file list (PCBFILES.LST) into list text, one line per listed
// file: the quoted name field and the quoted description, continuation lines joined on.
#include "common/frames/list_conversion.h"
#include "lists/layout_conversion.h"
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
    lists::convert_list(run, lists::Layout::pcboard);
    return 0;
}

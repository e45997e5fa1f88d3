// fbbsconv: turns a FILES.BBS file list (or WILDCAT.TXT, or the list of a shareware
// CD-ROM) into list text, one line per listed file: the quoted name field and the quoted
// description, its indented continuation lines joined on.
#include "common/frames/list_conversion.h"
#include "lists/layout_conversion.h"
#include "platform/keyboard_break.h"

#include <string_view>

namespace {

constexpr std::string_view banner_line = "FBBSCONV version 1.0: FILES.BBS file list converter";
constexpr std::string_view description_line = "converts a FILES.BBS list to delimited text";
constexpr std::string_view usage_line = "command syntax: FBBSCONV <infile> <outfile>";

}

int main(int argc, char** argv)
{
    platform::end_on_keyboard_break();
    common::ListConversion run { { "fbbsconv", banner_line, description_line, usage_line, false }, argc,
        argv };
    lists::convert_list(run, lists::Layout::files_bbs);
    return 0;
}

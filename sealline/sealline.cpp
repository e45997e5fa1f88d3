// sealline: copies a text file line by line, closing an open final quote: a line that
// does not end in a double quote gets one at its end.
#include "common/formats/text_ops.h"
#include "common/frames/line_filter.h"
#include "platform/keyboard_break.h"

#include <string_view>

namespace {

constexpr std::string_view usage_line = "command syntax: SEALLINE <infile> <outfile>";

}

int main(int argc, char** argv)
{
    platform::end_on_keyboard_break();
    // Only the last byte of a line counts; a line of 255 bytes has no room for the quote
    // and is written as it is.
    return common::run_line_filter({ "sealline", usage_line, "lines of 255 bytes left without a closing quote" },
        [](std::string_view line) { return common::closing_quote_for(line); }, argc, argv);
}

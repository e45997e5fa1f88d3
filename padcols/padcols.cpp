// padcols: copies a text file line by line, appending two empty quoted fields to every
// line, which turns a volume line (name, size, date, volume) into index text.
#include "common/frames/line_filter.h"
#include "platform/keyboard_break.h"

#include <string_view>

namespace {

constexpr std::string_view usage_line = "command syntax: PADCOLS <infile> <outfile>";

// The empty CAT and DESC fields.
constexpr std::string_view empty_fields = ",\"\",\"\"";

}

int main(int argc, char** argv)
{
    platform::end_on_keyboard_break();
    // Whatever the line holds: fields already there are not looked for. Under the
    // 255-byte join a long line keeps only the part of the fields that fits.
    return common::run_line_filter({ "padcols", usage_line, "lines cut to 255 bytes by the appended fields" },
        [](std::string_view) { return empty_fields; }, argc, argv);
}

#pragma once
// The size field of slashfix, written as the number it holds.
#include <string>
#include <string_view>

namespace slashfix {

// Appends the size item to line, which the record is built in. With blanks (0x20)
// dropped at both ends, an integer (an optional sign and digits) is written exactly,
// whatever its length: its digits without leading zeros, with its minus sign; a zero
// has none. Another number (item_number) is written in its positional_form. Text that
// is no number is written back as it was read, so nothing of it is lost.
void append_size_form(std::string& line, std::string_view size);

}

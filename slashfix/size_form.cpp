/*
 * Appends a size to a record line, working on the characters alone for integers, so a long one
 * neither overflows nor rounds; only other numbers go through a double.
 */
#include "slashfix/size_form.h"

#include "common/formats/text_ops.h"
#include "slashfix/item_number.h"
#include "slashfix/number_form.h"

#include <algorithm>

namespace slashfix {

void append_size_form(std::string& line, std::string_view size)
{
    std::string_view text = without_blanks(size);
    bool negative = !text.empty() && text.front() == '-';
    // A lone sign leaves digits empty, so it skips the integer branch.
    std::string_view digits = text.substr(!text.empty() && (negative || text.front() == '+') ? 1 : 0);
    // Integers, the usual sizes, need no number at all: their digits are the number.
    if (!digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return common::is_digit(c); })) {
        // "-007" gives first = 2 and "-7"; "-000" gives npos and "0", before any sign is written.
        auto first = digits.find_first_not_of('0');
        if (first == std::string_view::npos) {
            line += '0';
            return;
        }
        if (negative)
            line += '-';
        line.append(digits.substr(first));
        return;
    }
    // Takes size, not text, so that the fallback keeps the blanks.
    if (auto value = item_number(size))
        line.append(positional_form(*value));
    else
        line.append(size);
}

}

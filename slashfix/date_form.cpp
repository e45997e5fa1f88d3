#include "slashfix/date_form.h"

#include "common/formats/date_text.h"

#include <cstddef>

namespace slashfix {

void append_date_form(std::string& line, std::string_view date)
{
    // Tested in place and built without temporaries for slashfix's goal of 3 times cat,
    // its row of `bash bench/run.sh`.
    common::DateParts parts = common::date_parts_at(date, 0);
    if (parts.two_or_four_digit_year() && parts.length == date.size()) {
        char const* text = date.data();
        std::size_t size = date.size();
        std::size_t month = parts.first;
        std::size_t day_at = month + 1;
        std::size_t day = parts.second;
        char const form[8] = { month == 1 ? '0' : text[0], text[month - 1], '-', day == 1 ? '0' : text[day_at],
            text[day_at + day - 1], '-', text[size - 2], text[size - 1] };
        line.append(form, sizeof form);
        return;
    }
    line.append(date);
}

}

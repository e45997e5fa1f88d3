#include "slashfix/date_form.h"

#include "common/formats/text_ops.h"

#include <cstddef>

namespace slashfix {

namespace {

    using common::is_digit;
    bool is_separator(char c) { return c == '/' || c == '-'; }

    // How many digits (none, 1 or 2) stand at at; the byte after them must exist.
    std::size_t one_or_two_digits(char const* text, std::size_t at)
    {
        return is_digit(text[at]) ? (is_digit(text[at + 1]) ? 2 : 1) : 0;
    }

}

void append_date_form(std::string& line, std::string_view date)
{
    // The shortest date, m/d/yy, has 6 bytes, the longest, mm/dd/yyyy, 10; within them
    // every byte looked at below exists. Tested in place and built without temporaries
    // for slashfix's goal of 3 times cat, its row of `bash bench/run.sh`.
    std::size_t size = date.size();
    if (size >= 6 && size <= 10) {
        char const* text = date.data();
        std::size_t month = one_or_two_digits(text, 0);
        std::size_t day_at = month + 1;
        std::size_t day = month && is_separator(text[month]) ? one_or_two_digits(text, day_at) : 0;
        std::size_t year_at = day_at + day + 1;
        std::size_t year = size - year_at;
        if (day && is_separator(text[day_at + day]) && (year == 2 || year == 4)) {
            bool digits = is_digit(text[size - 1]) && is_digit(text[size - 2])
                && (year == 2 || (is_digit(text[year_at]) && is_digit(text[year_at + 1])));
            if (digits) {
                char const form[8] = { month == 1 ? '0' : text[0], text[month - 1], '-',
                    day == 1 ? '0' : text[day_at], text[day_at + day - 1], '-', text[size - 2], text[size - 1] };
                line.append(form, sizeof form);
                return;
            }
        }
    }
    line.append(date);
}

}

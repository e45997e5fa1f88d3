#include "slashfix/date_form.h"

namespace slashfix {

namespace {

    bool is_digit(char c) { return c >= '0' && c <= '9'; }
    bool is_separator(char c) { return c == '/' || c == '-'; }

    // The run of digits at the front of rest, taken off it.
    std::string_view take_digits(std::string_view& rest)
    {
        std::size_t count = 0;
        while (count < rest.size() && is_digit(rest[count]))
            ++count;
        auto digits = rest.substr(0, count);
        rest.remove_prefix(count);
        return digits;
    }

    bool take_separator(std::string_view& rest)
    {
        if (rest.empty() || !is_separator(rest.front()))
            return false;
        rest.remove_prefix(1);
        return true;
    }

    std::string two_digits(std::string_view digits)
    {
        // Appended rather than "0" + text, which g++ 12 takes for an overlapping copy
        // (-Wrestrict) in a Release build.
        std::string form(digits.size() == 1 ? 1 : 0, '0');
        return form.append(digits);
    }

}

std::string date_in_dash_form(std::string_view date)
{
    std::string_view rest = date;
    auto month = take_digits(rest);
    if (month.empty() || month.size() > 2 || !take_separator(rest))
        return std::string(date);
    auto day = take_digits(rest);
    if (day.empty() || day.size() > 2 || !take_separator(rest))
        return std::string(date);
    auto year = take_digits(rest);
    if ((year.size() != 2 && year.size() != 4) || !rest.empty())
        return std::string(date);
    return two_digits(month) + "-" + two_digits(day) + "-" + std::string(year.substr(year.size() - 2));
}

}

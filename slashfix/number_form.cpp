#include "slashfix/number_form.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace slashfix {

std::string positional_form(double value)
{
    // Scientific form gives the shortest round-trip digits as d.ddde±x, with no
    // trailing zeros; only the point and the exponent need to move.
    char buffer[64];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
    std::string_view scientific(buffer, static_cast<std::size_t>(written - buffer));
    if (!std::isfinite(value))
        return std::string(scientific);

    std::string result;
    if (scientific.front() == '-') {
        result += '-';
        scientific.remove_prefix(1);
    }
    auto e = scientific.find('e');
    std::string digits;
    for (char c : scientific.substr(0, e))
        if (c != '.')
            digits += c;
    int exponent = std::atoi(std::string(scientific.substr(e + 1)).c_str());

    // The number of digits that stand before the point.
    long whole = static_cast<long>(exponent) + 1;
    long count = static_cast<long>(digits.size());
    if (whole <= 0) {
        result += "0.";
        result.append(static_cast<std::size_t>(-whole), '0');
        result += digits;
    } else if (whole >= count) {
        result += digits;
        result.append(static_cast<std::size_t>(whole - count), '0');
    } else {
        result += digits.substr(0, static_cast<std::size_t>(whole));
        result += '.';
        result += digits.substr(static_cast<std::size_t>(whole));
    }
    return result;
}

}

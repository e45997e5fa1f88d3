#include "slashfix/item_number.h"

#include "common/formats/text_ops.h"

#include <charconv>
#include <cstddef>
#include <system_error>

namespace slashfix {

namespace {

    using common::digits_at;
    using common::is_digit;

    // The parts of a number as written: the mantissa's whole and fraction digits and the
    // exponent's text (empty when there is none).
    struct NumberParts {
        bool negative { false };
        std::string_view whole;
        std::string_view fraction;
        std::string_view exponent;
        std::string_view unsigned_text; // the number without its sign
    };

    std::optional<NumberParts> number_parts(std::string_view text)
    {
        NumberParts parts;
        std::size_t at = 0;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            parts.negative = text[at] == '-';
            ++at;
        }
        parts.unsigned_text = text.substr(at);
        std::size_t whole = digits_at(text, at);
        parts.whole = text.substr(at, whole);
        at += whole;
        if (at < text.size() && text[at] == '.') {
            ++at;
            std::size_t fraction = digits_at(text, at);
            parts.fraction = text.substr(at, fraction);
            at += fraction;
        }
        if (parts.whole.empty() && parts.fraction.empty())
            return std::nullopt;
        if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
            std::size_t start = at++;
            if (at < text.size() && (text[at] == '+' || text[at] == '-'))
                ++at;
            std::size_t exponent = digits_at(text, at);
            if (exponent == 0)
                return std::nullopt;
            at += exponent;
            parts.exponent = text.substr(start + 1, at - start - 1);
        }
        if (at != text.size())
            return std::nullopt;
        return parts;
    }

    // Whether a number that lies beyond the range of a double lies beyond its large end:
    // its leading nonzero digit stands at a positive power of ten. (Only the two far ends
    // of the range are out of it, so the side is never in doubt.)
    bool beyond_largest(NumberParts const& parts)
    {
        long long exponent = 0;
        bool exponent_negative = false;
        for (char c : parts.exponent) {
            if (c == '-')
                exponent_negative = true;
            else if (is_digit(c) && exponent < 1'000'000'000)
                exponent = exponent * 10 + (c - '0');
        }
        if (exponent_negative)
            exponent = -exponent;
        auto first_nonzero = parts.whole.find_first_not_of('0');
        if (first_nonzero != std::string_view::npos)
            return exponent + static_cast<long long>(parts.whole.size() - first_nonzero) > 0;
        auto fraction_nonzero = parts.fraction.find_first_not_of('0');
        if (fraction_nonzero == std::string_view::npos)
            return false; // a zero is never out of range
        return exponent - static_cast<long long>(fraction_nonzero) > 0;
    }

}

std::string_view without_blanks(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

std::optional<double> item_number(std::string_view text)
{
    auto parts = number_parts(without_blanks(text));
    if (!parts)
        return std::nullopt;
    // from_chars takes no sign of its own: the sign is put on afterwards, which is exact.
    double value = 0;
    auto digits = parts->unsigned_text;
    auto [end, error]
        = std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        if (beyond_largest(*parts))
            return std::nullopt;
        value = 0;
    } else if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return parts->negative ? -value : value;
}

}

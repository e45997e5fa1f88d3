/*
 * Checks and repairs UTF-8, looks for line art and groups digits. Both forms of valid_utf8 rest on
 * one function that measures the sequence at a position and gives 0 for a bad one. The form that
 * returns a view turns to the copying form only at the first bad sequence.
 */
#include "boxindex/export_text.h"

namespace boxindex {

namespace {
    // Three bytes stand in for one, so a repaired text can be longer than its source.
    constexpr std::string_view replacement = "\xEF\xBF\xBD";

    bool continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

    // The length of the valid sequence that starts at text[at], or 0.
    std::size_t sequence_length(std::string_view text, std::size_t at)
    {
        auto byte = [&](std::size_t offset) -> unsigned char {
            return static_cast<unsigned char>(text[at + offset]);
        };
        // Each branch compares this with the length it needs before it reads further bytes, so a
        // sequence cut off by the end of the text gives 0.
        std::size_t const left = text.size() - at;
        unsigned char const lead = byte(0);
        if (lead < 0x80)
            return 1;
        // C0 and C1 are left out because they could only start overlong forms of ASCII.
        if (lead >= 0xC2 && lead <= 0xDF)
            return left >= 2 && continuation(byte(1)) ? 2 : 0;
        if (lead >= 0xE0 && lead <= 0xEF) {
            if (left < 3 || !continuation(byte(1)) || !continuation(byte(2)))
                return 0;
            if (lead == 0xE0 && byte(1) < 0xA0) // overlong
                return 0;
            if (lead == 0xED && byte(1) >= 0xA0) // a surrogate
                return 0;
            return 3;
        }
        if (lead >= 0xF0 && lead <= 0xF4) {
            if (left < 4 || !continuation(byte(1)) || !continuation(byte(2)) || !continuation(byte(3)))
                return 0;
            if (lead == 0xF0 && byte(1) < 0x90) // overlong
                return 0;
            if (lead == 0xF4 && byte(1) >= 0x90) // past U+10FFFF
                return 0;
            return 4;
        }
        return 0;
    }
}

// The view points into text or into repaired, so both must outlive it. Valid text leaves repaired
// untouched.
std::string_view valid_utf8(std::string_view text, std::string& repaired)
{
    for (std::size_t at = 0; at < text.size();) {
        std::size_t const length = sequence_length(text, at);
        if (length == 0) {
            repaired = valid_utf8(text);
            return repaired;
        }
        at += length;
    }
    return text;
}

std::string valid_utf8(std::string_view text)
{
    std::string valid;
    valid.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t const length = sequence_length(text, at);
        if (length == 0) {
            valid += replacement;
            // Only one byte is skipped, so the next may start a sequence of its own. A text ending
            // in the cut sequence E2 94 gets two replacements.
            ++at;
        } else {
            valid.append(text.substr(at, length));
            at += length;
        }
    }
    return valid;
}

bool holds_line_art(std::string_view text)
{
    // U+2500 to U+257F are E2 94 80 to E2 95 BF; U+2580 to U+259F are E2 96 80 to E2 96 9F.
    for (std::size_t at = 0; at + 2 < text.size(); ++at) {
        if (static_cast<unsigned char>(text[at]) != 0xE2)
            continue;
        auto const second = static_cast<unsigned char>(text[at + 1]);
        auto const third = static_cast<unsigned char>(text[at + 2]);
        if (second == 0x94 || second == 0x95 || (second == 0x96 && third <= 0x9F))
            return true;
    }
    return false;
}

std::string grouped_number(std::uint64_t number)
{
    std::string digits = std::to_string(number);
    // Works from the right, so earlier positions stay valid: 1234567 becomes 1234,567 with at 7,
    // then 1,234,567 with at 4, and at 1 ends the loop.
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, 1, ',');
    return digits;
}

}

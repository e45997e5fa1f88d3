#include "fbbsconv/files_bbs_line.h"

#include <cstdint>
#include <cstring>

namespace fbbsconv {

namespace {
    constexpr std::size_t shortest_rule = 4;
    constexpr std::size_t root_width = 8;
    constexpr std::size_t extension_width = 3;

    // The scans below walk the line with pointers in plain loops, each byte looked at
    // once: the set searches of string_view call memchr once a byte, and the views'
    // checked cuts kept the loops from being merged, which made fbbsconv four times as
    // slow as cat (goal 1.5: the fbbsconv row of `bash bench/run.sh`).
    using Byte = char const*;

    bool is_blank(char c) { return c == ' ' || c == '\t'; }
    bool is_digit(char c) { return c >= '0' && c <= '9'; }
    bool is_rule_character(char c) { return c == '-' || c == '=' || c == '*' || c == '~' || c == '_'; }
    bool is_size_unit(char c) { return c == 'K' || c == 'k' || c == 'M' || c == 'm'; }

    std::string_view text_of(Byte begin, Byte end) { return { begin, static_cast<std::size_t>(end - begin) }; }

    Byte past_blanks(Byte at, Byte end)
    {
        // Continuation lines begin with some thirty blanks, passed eight at a time.
        constexpr std::uint64_t eight_blanks = 0x2020202020202020;
        for (std::uint64_t eight; end - at >= 8; at += 8) {
            std::memcpy(&eight, at, 8);
            if (eight != eight_blanks)
                break;
        }
        while (at < end && is_blank(*at))
            ++at;
        return at;
    }

    Byte before_trailing_blanks(Byte begin, Byte end)
    {
        while (end > begin && is_blank(end[-1]))
            --end;
        return end;
    }

    Byte word_end(Byte at, Byte end)
    {
        while (at < end && !is_blank(*at))
            ++at;
        return at;
    }

    Byte past_digits(Byte at, Byte end)
    {
        while (at < end && is_digit(*at))
            ++at;
        return at;
    }

    // "[" digits "]".
    bool is_counter(Byte word, Byte end)
    {
        return end - word >= 3 && *word == '[' && end[-1] == ']' && past_digits(word + 1, end) == end - 1;
    }

    // Digits, or 1 to 3 digits and groups of a comma and 3 digits; then K, k, M or m. Or
    // <DIR>.
    bool is_size(Byte word, Byte end)
    {
        if (text_of(word, end) == "<DIR>")
            return true;
        if (end > word && is_size_unit(end[-1]))
            --end;
        Byte at = past_digits(word, end);
        if (at == word)
            return false;
        if (at == end)
            return true;
        if (at - word > 3)
            return false;
        for (; at < end; at += 4)
            if (end - at < 4 || *at != ',' || past_digits(at + 1, at + 4) != at + 4)
                return false;
        return true;
    }

    // 1 or 2 digits, "-" or "/", 1 or 2 digits, "-" or "/", 2 or 4 digits.
    bool is_date(Byte word, Byte end)
    {
        for (int part = 0; part < 2; ++part) {
            Byte at = past_digits(word, end);
            if (at == word || at - word > 2 || at == end || (*at != '-' && *at != '/'))
                return false;
            word = at + 1;
        }
        auto digits = past_digits(word, end) - word;
        return (digits == 2 || digits == 4) && word + digits == end;
    }
}

ListLine classify(std::string_view line)
{
    Byte begin = line.data();
    Byte end = begin + line.size();
    if (begin == end)
        return { LineKind::blank, {} };
    if (is_blank(*begin)) {
        Byte text = past_blanks(begin, end);
        if (text == end)
            return { LineKind::blank, {} };
        if (*text == '|' || *text == '+')
            text = past_blanks(text + 1, end);
        return { LineKind::continuation, text_of(text, before_trailing_blanks(text, end)) };
    }
    if (is_rule_character(*begin)) {
        Byte run = begin + 1;
        while (run < end && *run == *begin)
            ++run;
        if (run - begin >= static_cast<std::ptrdiff_t>(shortest_rule) && past_blanks(run, end) == end)
            return { LineKind::rule, {} };
    }
    return { LineKind::entry, {} };
}

EntryLine split_entry_line(std::string_view line)
{
    Byte end = line.data() + line.size();
    Byte name_end = word_end(line.data(), end);
    // Each word is found once, and again only after one was skipped.
    Byte rest = past_blanks(name_end, end);
    Byte word = word_end(rest, end);
    if (is_counter(rest, word)) {
        rest = past_blanks(word, end);
        word = word_end(rest, end);
    }
    if (is_size(rest, word)) {
        rest = past_blanks(word, end);
        word = word_end(rest, end);
    }
    if (is_date(rest, word))
        rest = past_blanks(word, end);
    return { text_of(line.data(), name_end), text_of(rest, before_trailing_blanks(rest, end)) };
}

NameField name_field_of(std::string_view name)
{
    NameField field { { ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', '.', ' ', ' ', ' ' }, name, false };
    auto dot = name.rfind('.');
    std::string_view root = name.substr(0, dot);
    std::string_view extension = dot == std::string_view::npos ? std::string_view {} : name.substr(dot + 1);
    if (root.empty() || root.size() > root_width || extension.size() > extension_width)
        return field;
    root.copy(field.padded.data(), root.size());
    extension.copy(field.padded.data() + root_width + 1, extension.size());
    field.eight_three = true;
    return field;
}

}

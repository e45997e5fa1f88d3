#include "lists/files_bbs_layout.h"

#include "common/formats/date_text.h"
#include "common/formats/text_ops.h"
#include "lists/line_shape.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lists::files_bbs {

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
    using common::is_digit;
    bool is_size_unit(char c) { return c == 'K' || c == 'k' || c == 'M' || c == 'm'; }

    std::string_view text_of(Byte begin, Byte end)
    {
        return { begin, static_cast<std::size_t>(end - begin) };
    }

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

    // The same for the indent of a continuation line, sixteen bytes at a time (goal:
    // within 1.5x cat, the fbbsconv-counted row of `bash bench/run.sh`).
    Byte past_indent(Byte at, Byte end)
    {
#if defined(__SSE2__)
        __m128i const blank = _mm_set1_epi8(' ');
        __m128i const tab = _mm_set1_epi8('\t');
        for (; end - at >= 16; at += 16) {
            __m128i sixteen = _mm_loadu_si128(reinterpret_cast<__m128i const*>(at));
            auto blanks = static_cast<unsigned>(
                _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(sixteen, blank), _mm_cmpeq_epi8(sixteen, tab))));
            if (blanks != 0xFFFF)
                return at + std::countr_zero(~blanks);
        }
#endif
        return past_blanks(at, end);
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

    // An entry line's first words (name, counter, size, date) are found on the map of
    // its first 48 bytes (lists/line_shape.h) without a branch a byte, and a counter, a
    // size of digits and a date of two-digit parts are told by its digits (goal: within
    // 1.5x cat, the fbbsconv row of `bash bench/run.sh`). Past the map the words
    // are looked for byte by byte.
    constexpr std::size_t mapped = LineShape::mapped;

    // Past the map, the bytes themselves; apart from the two below, so that these inline.
    std::size_t blank_past_map(std::string_view line, std::size_t at)
    {
        return static_cast<std::size_t>(word_end(line.data() + at, line.data() + line.size()) - line.data());
    }

    std::size_t non_blank_past_map(std::string_view line, std::size_t at)
    {
        return static_cast<std::size_t>(past_blanks(line.data() + at, line.data() + line.size()) - line.data());
    }

    // The first blank or TAB at or after at; the line's length when there is none.
    // Inlined, with the walk past the map kept apart, at each of the four to six words
    // of a split (goal: within 1.5x cat, the fbbsconv row of `bash bench/run.sh`).
    [[gnu::always_inline]] inline std::size_t next_blank(LineShape const& map, std::size_t at)
    {
        if (at < mapped) {
            if (std::uint64_t ahead = map.blanks & (~std::uint64_t(0) << at))
                return static_cast<std::size_t>(std::countr_zero(ahead));
            if (map.line.size() <= mapped)
                return map.line.size();
            at = mapped;
        }
        return blank_past_map(map.line, at);
    }

    // The first byte at or after at that is neither a blank nor a TAB; the line's length
    // when there is none; inlined likewise.
    [[gnu::always_inline]] inline std::size_t next_non_blank(LineShape const& map, std::size_t at)
    {
        if (at < mapped) {
            // The bits past the line's end are clear: they count as non-blank.
            constexpr std::uint64_t map_bits = LineShape::columns(1, static_cast<int>(mapped));
            if (std::uint64_t ahead = ~map.blanks & map_bits & (~std::uint64_t(0) << at))
                return std::min(static_cast<std::size_t>(std::countr_zero(ahead)), map.line.size());
            at = mapped;
        }
        return non_blank_past_map(map.line, at);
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

    // "3/17/87", "03-17-1987": common::is_date.
    bool is_date(Byte word, Byte end) { return common::is_date(text_of(word, end)); }
}

ListLine classify(std::string_view line)
{
    Byte begin = line.data();
    Byte end = begin + line.size();
    if (begin == end)
        return { LineKind::blank, {} };
    if (is_blank(*begin)) {
        Byte text = past_indent(begin, end);
        if (text == end)
            return { LineKind::blank, {} };
        if (*text == '|' || *text == '+')
            text = past_blanks(text + 1, end);
        return { LineKind::continuation, text_of(text, before_trailing_blanks(text, end)) };
    }
    if (may_open_rule(*begin)) {
        Byte run = begin + 1;
        while (run < end && *run == *begin)
            ++run;
        if (run - begin >= static_cast<std::ptrdiff_t>(shortest_rule) && past_blanks(run, end) == end)
            return { LineKind::rule, {} };
    }
    return { LineKind::entry, {} };
}

EntryLine split_entry_line(std::string_view line, Columns columns)
{
    Columns found { false, false, false };
    std::size_t date_at = 0;
    LineShape const map = shape_of(line, Maps::blanks_and_digits);
    Byte begin = line.data();
    std::size_t name_end = next_blank(map, 0);
    // Each word is found once, and again only after one was skipped.
    std::size_t rest = next_non_blank(map, name_end);
    std::size_t word = next_blank(map, rest);
    bool short_counter
        = word - rest >= 3 && line[rest] == '[' && line[word - 1] == ']' && map.digits_in(rest + 1, word - 1);
    if (columns.counter && (short_counter || is_counter(begin + rest, begin + word))) {
        found.counter = true;
        rest = next_non_blank(map, word);
        word = next_blank(map, rest);
    }
    if (columns.size && (map.digits_in(rest, word) || is_size(begin + rest, begin + word))) {
        found.size = true;
        rest = next_non_blank(map, word);
        word = next_blank(map, rest);
    }
    // Two digits, a separator, two digits, a separator and two digits: the date of
    // nearly every list.
    constexpr std::uint64_t two_digit_parts = 0b11011011;
    bool short_date = word - rest == 8 && rest + 8 <= mapped && ((map.digits >> rest) & 0xFF) == two_digit_parts
        && common::is_date_separator(line[rest + 2]) && common::is_date_separator(line[rest + 5]);
    if (columns.date && (short_date || is_date(begin + rest, begin + word))) {
        found.date = true;
        date_at = rest;
        rest = next_non_blank(map, word);
    }
    Byte end = begin + line.size();
    return { line.substr(0, name_end), text_of(begin + rest, before_trailing_blanks(begin + rest, end)), found,
        date_at };
}

bool is_size_word(std::string_view word) { return is_size(word.data(), word.data() + word.size()); }

bool is_counter_word(std::string_view word) { return is_counter(word.data(), word.data() + word.size()); }

NameAndCounter name_and_counter(std::string_view line)
{
    Byte begin = line.data();
    Byte end = begin + line.size();
    Byte name_end = word_end(begin, end);
    Byte second = past_blanks(name_end, end);
    // Most second words are no counter by their first byte, and are not scanned (goal:
    // listconv within 2.2x cat, its row of `bash bench/run.sh`).
    bool counter = second < end && *second == '[' && is_counter(second, word_end(second, end));
    return { text_of(begin, name_end), counter };
}

bool looks_like_entry(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && static_cast<unsigned char>(text[at]) <= ' ')
        ++at;
    text.remove_prefix(at);
    // Most lines fail on their first word, which is looked at before the line is split.
    if (!first_word_could_be_file_name(text))
        return false;
    EntryLine parts = split_entry_line(text);
    return parts.found.size || parts.found.date;
}

bool first_word_could_be_file_name(std::string_view text)
{
    Byte begin = text.data();
    Byte end = begin + text.size();
    Byte word = past_blanks(begin, end);
    return could_be_file_name(text_of(word, word_end(word, end)));
}

bool could_be_file_name(std::string_view word)
{
    auto dot = word.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot > root_width || word.size() - dot - 1 < 1
        || word.size() - dot - 1 > extension_width)
        return false;
    for (char c : word)
        if (is_blank(c) || c == '"')
            return false;
    return word.find('.', dot + 1) == std::string_view::npos;
}

NameField name_field_of(std::string_view name)
{
    NameField field { { ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', '.', ' ', ' ', ' ' }, name, false };
    // An 8.3 name has at most 12 bytes; its last dot and its bytes are found and copied
    // a byte at a time, which for so few costs less than the searches and copies of the
    // views (goal: within 1.5x cat, the fbbsconv row of `bash bench/run.sh`).
    constexpr std::size_t longest = root_width + 1 + extension_width;
    if (name.size() > longest)
        return field;
    std::size_t root = name.size();
    for (std::size_t at = name.size(); at > 0; --at)
        if (name[at - 1] == '.') {
            root = at - 1;
            break;
        }
    std::size_t extension = root == name.size() ? 0 : name.size() - root - 1;
    if (root == 0 || root > root_width || extension > extension_width)
        return field;
    for (std::size_t at = 0; at < root; ++at)
        field.padded[at] = name[at];
    for (std::size_t at = 0; at < extension; ++at)
        field.padded[root_width + 1 + at] = name[root + 1 + at];
    field.eight_three = true;
    return field;
}

}

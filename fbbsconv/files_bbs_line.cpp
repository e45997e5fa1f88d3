#include "fbbsconv/files_bbs_line.h"

#include <algorithm>

namespace fbbsconv {

namespace {
    constexpr std::size_t shortest_rule = 4;
    constexpr std::size_t root_width = 8;
    constexpr std::size_t extension_width = 3;

    // The scans below are plain loops: the set searches of string_view call memchr once
    // a byte, which made fbbsconv four times as slow as cat (the fbbsconv row of
    // `bash bench/run.sh`, goal 1.5).
    bool is_blank(char c) { return c == ' ' || c == '\t'; }
    bool is_digit(char c) { return c >= '0' && c <= '9'; }
    bool is_rule_character(char c) { return c == '-' || c == '=' || c == '*' || c == '~' || c == '_'; }
    bool is_size_unit(char c) { return c == 'K' || c == 'k' || c == 'M' || c == 'm'; }

    std::string_view without_leading_blanks(std::string_view text)
    {
        std::size_t first = 0;
        while (first < text.size() && is_blank(text[first]))
            ++first;
        return text.substr(first);
    }

    std::string_view without_trailing_blanks(std::string_view text)
    {
        std::size_t end = text.size();
        while (end > 0 && is_blank(text[end - 1]))
            --end;
        return text.substr(0, end);
    }

    // How many digits text begins with.
    std::size_t leading_digits(std::string_view text)
    {
        std::size_t count = 0;
        while (count < text.size() && is_digit(text[count]))
            ++count;
        return count;
    }

    bool is_counter(std::string_view word)
    {
        return word.size() >= 3 && word.front() == '[' && word.back() == ']'
            && leading_digits(word.substr(1)) == word.size() - 2;
    }

    // Digits, or 1 to 3 digits and groups of a comma and 3 digits; then K, k, M or m.
    bool is_size(std::string_view word)
    {
        if (word == "<DIR>")
            return true;
        if (!word.empty() && is_size_unit(word.back()))
            word.remove_suffix(1);
        std::size_t digits = leading_digits(word);
        if (digits == 0)
            return false;
        if (digits == word.size())
            return true;
        if (digits > 3)
            return false;
        for (word.remove_prefix(digits); !word.empty(); word.remove_prefix(4))
            if (word.size() < 4 || word[0] != ',' || leading_digits(word.substr(1, 3)) != 3)
                return false;
        return true;
    }

    // Takes 1 or 2 digits (at most 2 when last is false; 2 or 4 when it is true) and,
    // unless last, a "-" or "/" after them, from the front of word.
    bool take_date_part(std::string_view& word, bool last)
    {
        std::size_t digits = leading_digits(word);
        if (last)
            return (digits == 2 || digits == 4) && digits == word.size();
        if (digits < 1 || digits > 2 || digits == word.size() || (word[digits] != '-' && word[digits] != '/'))
            return false;
        word.remove_prefix(digits + 1);
        return true;
    }

    bool is_date(std::string_view word)
    {
        return take_date_part(word, false) && take_date_part(word, false) && take_date_part(word, true);
    }

    // The word at the front of text: the bytes up to the first blank or TAB.
    std::string_view first_word(std::string_view text)
    {
        std::size_t end = 0;
        while (end < text.size() && !is_blank(text[end]))
            ++end;
        return text.substr(0, end);
    }

    // Drops the word at the front of text, and the blanks and TABs after it, when it is
    // of the kind the test takes.
    void skip_word_if(std::string_view& text, bool (*test)(std::string_view word))
    {
        std::string_view word = first_word(text);
        if (test(word))
            text = without_leading_blanks(text.substr(word.size()));
    }
}

LineKind kind_of(std::string_view line)
{
    if (line.empty())
        return LineKind::blank;
    if (is_blank(line[0]))
        return without_leading_blanks(line).empty() ? LineKind::blank : LineKind::continuation;
    if (is_rule_character(line[0])) {
        std::size_t run = 1;
        while (run < line.size() && line[run] == line[0])
            ++run;
        if (run >= shortest_rule && without_leading_blanks(line.substr(run)).empty())
            return LineKind::rule;
    }
    return LineKind::entry;
}

std::string_view continuation_text(std::string_view line)
{
    std::string_view text = without_trailing_blanks(without_leading_blanks(line));
    if (!text.empty() && (text.front() == '|' || text.front() == '+'))
        text = without_leading_blanks(text.substr(1));
    return text;
}

EntryLine split_entry_line(std::string_view line)
{
    EntryLine entry;
    entry.name = first_word(line);
    std::string_view rest = without_leading_blanks(line.substr(entry.name.size()));
    skip_word_if(rest, is_counter);
    skip_word_if(rest, is_size);
    skip_word_if(rest, is_date);
    entry.description = without_trailing_blanks(rest);
    return entry;
}

bool make_name_field(std::string_view name, common::Line& field)
{
    auto dot = name.rfind('.');
    std::string_view root = name.substr(0, dot);
    std::string_view extension = dot == std::string_view::npos ? std::string_view {} : name.substr(dot + 1);
    char* bytes = field.data();
    if (root.empty() || root.size() > root_width || extension.size() > extension_width) {
        name.copy(bytes, name.size());
        field.set_length(name.size());
        return false;
    }
    std::fill(bytes, bytes + root_width + 1 + extension_width, ' ');
    root.copy(bytes, root.size());
    bytes[root_width] = '.';
    extension.copy(bytes + root_width + 1, extension.size());
    field.set_length(root_width + 1 + extension_width);
    return true;
}

}

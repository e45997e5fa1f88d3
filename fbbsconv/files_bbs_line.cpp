#include "fbbsconv/files_bbs_line.h"

#include <algorithm>
#include <iterator>

namespace fbbsconv {

namespace {
    constexpr std::string_view blanks = " \t";
    constexpr std::string_view rule_characters = "-=*~_";
    constexpr std::size_t shortest_rule = 4;
    constexpr std::size_t root_width = 8;
    constexpr std::size_t extension_width = 3;

    bool is_digit(char c) { return c >= '0' && c <= '9'; }

    std::string_view without_leading_blanks(std::string_view text)
    {
        auto first = text.find_first_not_of(blanks);
        return first == std::string_view::npos ? std::string_view {} : text.substr(first);
    }

    std::string_view without_trailing_blanks(std::string_view text)
    {
        auto last = text.find_last_not_of(blanks);
        return last == std::string_view::npos ? std::string_view {} : text.substr(0, last + 1);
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
        if (!word.empty() && std::string_view("KkMm").find(word.back()) != std::string_view::npos)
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
    std::string_view first_word(std::string_view text) { return text.substr(0, text.find_first_of(blanks)); }

    // Drops the word at the front of text, and the blanks and TABs after it, when test
    // holds for it.
    template<typename Test> void skip_word_if(std::string_view& text, Test test)
    {
        std::string_view word = first_word(text);
        if (test(word))
            text = without_leading_blanks(text.substr(word.size()));
    }
}

LineKind kind_of(std::string_view line)
{
    std::string_view text = without_leading_blanks(line);
    if (text.empty())
        return LineKind::blank;
    if (text.size() < line.size())
        return LineKind::continuation;
    if (rule_characters.find(line[0]) != std::string_view::npos) {
        std::size_t run = line.find_first_not_of(line[0]);
        if (run == std::string_view::npos)
            run = line.size();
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

NameField name_field_of(std::string_view name)
{
    auto dot = name.rfind('.');
    std::string_view root = name.substr(0, dot);
    std::string_view extension = dot == std::string_view::npos ? std::string_view {} : name.substr(dot + 1);
    if (root.empty() || root.size() > root_width || extension.size() > extension_width)
        return { common::Line(name), false };
    char field[root_width + 1 + extension_width];
    std::fill(std::begin(field), std::end(field), ' ');
    root.copy(field, root.size());
    field[root_width] = '.';
    extension.copy(field + root_width + 1, extension.size());
    return { common::Line(std::string_view(field, sizeof field)), true };
}

}

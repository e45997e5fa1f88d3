// The line rules of the FILES.BBS layout on any bytes, the input taken as one line: an entry line
// splits into its first word and a description that lies within the line, after the
// name, with no blank or TAB at either end and none of the words before it skipped
// wrongly (at most three words lie between the two); a continuation's text likewise;
// a name field is twelve characters with its dot in the ninth, or the name itself.
#include "lists/files_bbs_layout.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

// A part of the line: inside it, and without a blank or TAB at either end.
void check_trimmed_part(std::string_view line, std::string_view part)
{
    if (part.empty())
        return;
    if (part.data() < line.data() || part.data() + part.size() > line.data() + line.size())
        std::abort();
    if (blank(part.front()) || blank(part.back()))
        std::abort();
}

// How many words the text holds.
int words_in(std::string_view text)
{
    int words = 0;
    for (std::size_t at = 0; at < text.size(); ++at)
        if (!blank(text[at]) && (at == 0 || blank(text[at - 1])))
            ++words;
    return words;
}

}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view line(reinterpret_cast<char const*>(data), size > 255 ? 255 : size);
    lists::files_bbs::ListLine sorted = lists::files_bbs::classify(line);
    if (sorted.kind == lists::files_bbs::LineKind::continuation) {
        if (line.empty() || !blank(line[0]))
            std::abort();
        check_trimmed_part(line, sorted.continuation);
    }
    if (sorted.kind != lists::files_bbs::LineKind::entry)
        return 0;
    lists::files_bbs::EntryLine entry = lists::files_bbs::split_entry_line(line);
    if (entry.name.data() != line.data() || entry.name.empty() || entry.name.size() > line.size())
        std::abort();
    for (char c : entry.name)
        if (blank(c))
            std::abort();
    if (entry.name.size() < line.size() && !blank(line[entry.name.size()]))
        std::abort();
    check_trimmed_part(line, entry.description);
    std::size_t after_name = entry.name.size();
    std::size_t description_at = entry.description.empty()
        ? line.size()
        : static_cast<std::size_t>(entry.description.data() - line.data());
    if (description_at < after_name || words_in(line.substr(after_name, description_at - after_name)) > 3)
        std::abort();
    // What follows the description is blanks and TABs alone.
    for (char c : line.substr(description_at + entry.description.size()))
        if (!blank(c))
            std::abort();

    lists::files_bbs::NameField field = lists::files_bbs::name_field_of(entry.name);
    std::string_view text = field.text();
    if (field.eight_three ? text.size() != 12 || text[8] != '.' : text != entry.name)
        std::abort();
    return 0;
}

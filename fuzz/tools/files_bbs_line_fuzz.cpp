// The line rules of fbbsconv on any bytes, the input taken as one line: an entry line
// splits into its first word and a description that lies within the line, after the
// name, with no blank or TAB at either end and none of the words before it skipped
// wrongly (at most three words lie between the two); a continuation's text likewise;
// a name field is twelve characters with its dot in the ninth, or the name itself.
#include "fbbsconv/files_bbs_line.h"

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
    fbbsconv::ListLine sorted = fbbsconv::classify(line);
    if (sorted.kind == fbbsconv::LineKind::continuation) {
        if (line.empty() || !blank(line[0]))
            std::abort();
        check_trimmed_part(line, sorted.continuation);
    }
    if (sorted.kind != fbbsconv::LineKind::entry)
        return 0;
    fbbsconv::EntryLine entry = fbbsconv::split_entry_line(line);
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

    fbbsconv::NameField field = fbbsconv::name_field_of(entry.name);
    std::string_view text = field.text();
    if (field.eight_three ? text.size() != 12 || text[8] != '.' : text != entry.name)
        std::abort();
    return 0;
}

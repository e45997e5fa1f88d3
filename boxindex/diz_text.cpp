/*
 * Picks out an archive's own description by member name and trims its bytes to the text. The rank
 * lets a caller choose between several such members, and the trimming then works on the chosen
 * one's contents. The result is a view into the caller's bytes, which must outlive it.
 */
#include "boxindex/diz_text.h"

#include <array>

namespace boxindex {

namespace {

    // Only a is raised to upper case, and only its ASCII letters, so b must be in upper case
    // already, as the names below are.
    bool same_ignoring_case(std::string_view a, std::string_view b)
    {
        if (a.size() != b.size())
            return false;
        for (std::size_t at = 0; at < a.size(); ++at) {
            auto x = static_cast<unsigned char>(a[at]);
            auto y = static_cast<unsigned char>(b[at]);
            if (x >= 'a' && x <= 'z')
                x = static_cast<unsigned char>(x - 'a' + 'A');
            if (x != y)
                return false;
        }
        return true;
    }

    // A SAUCE record is the file's last 128 bytes, starting "SAUCE00"; the byte at 104
    // counts the 64-byte comment lines of a block "COMNT" just before it.
    constexpr std::size_t sauce_size = 128;
    constexpr std::size_t comment_line_size = 64;
    constexpr std::string_view comment_mark = "COMNT";

    std::string_view without_sauce(std::string_view text)
    {
        if (text.size() < sauce_size || !text.substr(text.size() - sauce_size).starts_with("SAUCE00"))
            return text;
        std::string_view before = text.substr(0, text.size() - sauce_size);
        std::size_t comment_lines = static_cast<unsigned char>(text[text.size() - sauce_size + 104]);
        // Two comment lines make a block of 5 + 2 * 64 = 133 bytes. It is cut only when it fits
        // and starts with the mark; otherwise the record alone goes.
        std::size_t block = comment_mark.size() + comment_lines * comment_line_size;
        if (comment_lines > 0 && before.size() >= block && before.substr(before.size() - block).starts_with(comment_mark))
            before.remove_suffix(block);
        return before;
    }

}

std::optional<int> description_member_rank(std::string_view path)
{
    if (path.starts_with("./"))
        path.remove_prefix(2);
    constexpr std::array<std::string_view, 3> names = { "FILE_ID.DIZ", "DESC.SDI", "FILE_ID.ANS" };
    for (std::size_t rank = 0; rank < names.size(); ++rank) {
        // The whole path is compared, so a name behind a folder does not match.
        if (same_ignoring_case(path, names[rank]))
            return static_cast<int>(rank);
    }
    return std::nullopt;
}

std::string_view description_text(std::string_view contents)
{
    contents = contents.substr(0, description_member_limit);
    // Searched first, because a mark before the record already cuts the record off with it.
    std::size_t end_mark = contents.find('\x1a');
    if (end_mark != std::string_view::npos)
        return contents.substr(0, end_mark);
    return without_sauce(contents);
}

}

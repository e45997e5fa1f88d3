#pragma once
// The description an archive carries for itself: a member FILE_ID.DIZ, FILE_ID.ANS or
// DESC.SDI at the archive's top level, its text cut at an end-of-file mark (Ctrl-Z) and
// without the SAUCE record that drawing programs add at the end. Bytes in, bytes out:
// the caller decodes them with the image's charset.
#include <cstddef>
#include <optional>
#include <string_view>

namespace boxindex {

// The most of a description member that is read.
constexpr std::size_t description_member_limit = 64 * 1024;

// Where a member stands among an archive's descriptions, 0 first (FILE_ID.DIZ, then
// DESC.SDI, then FILE_ID.ANS, whose escape sequences make the poorest plain text);
// nothing for any other member. Case is ignored; a member in a folder is not one.
std::optional<int> description_member_rank(std::string_view path);

// The description in a member's first bytes: up to the first Ctrl-Z, and without a
// SAUCE record (and its comment block) at the end where no Ctrl-Z came before it.
std::string_view description_text(std::string_view contents);

}

// The cleaning of an archive's description on arbitrary bytes: the text is a prefix of
// the member, within the limit, and holds no end-of-file mark.
#include "boxindex/diz_text.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view contents(reinterpret_cast<char const*>(data), size);
    std::string_view text = boxindex::description_text(contents);
    if (!contents.starts_with(text) || text.size() > boxindex::description_member_limit
        || text.find('\x1a') != std::string_view::npos)
        std::abort();
    (void)boxindex::description_member_rank(contents);
    return 0;
}

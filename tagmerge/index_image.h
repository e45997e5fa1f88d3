#pragma once
// The fields of an index record that the merge reads and gives, where they lie in the
// record's image: the merge changes only these, so the rest of the image goes to the
// output as it was read, with nothing decoded or encoded (goal: the merger's time in
// name order, rows of bench/tagmerge_bench.sh). Each reads and writes as the field of a
// decoded INDXREC would (common/formats/fixed_string.h): a length byte past the field's
// capacity reads as the capacity, and a text given clears the positions after it.
#include "common/formats/records.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace tagmerge::index_image {

namespace detail {
    template<std::size_t Capacity>
    std::string_view field(unsigned char const* image, std::size_t offset)
    {
        std::size_t const length = std::min<std::size_t>(image[offset], Capacity);
        return { reinterpret_cast<char const*>(image + offset + 1), length };
    }

    template<std::size_t Capacity>
    void give(unsigned char* image, std::size_t offset, std::string_view text)
    {
        std::size_t const length = std::min(text.size(), Capacity);
        image[offset] = static_cast<unsigned char>(length);
        if (length > 0)
            std::memmove(image + offset + 1, text.data(), length);
        std::memset(image + offset + 1 + length, 0, Capacity - length);
    }
}

using common::INDXREC;

inline std::string_view FILENAME(unsigned char const* image)
{
    return detail::field<decltype(INDXREC::FILENAME)::capacity>(image, INDXREC::offset::FILENAME);
}
inline std::string_view CAT(unsigned char const* image)
{
    return detail::field<decltype(INDXREC::CAT)::capacity>(image, INDXREC::offset::CAT);
}
inline std::string_view DESC(unsigned char const* image)
{
    return detail::field<decltype(INDXREC::DESC)::capacity>(image, INDXREC::offset::DESC);
}
inline void give_CAT(unsigned char* image, std::string_view text)
{
    detail::give<decltype(INDXREC::CAT)::capacity>(image, INDXREC::offset::CAT, text);
}
inline void give_DESC(unsigned char* image, std::string_view text)
{
    detail::give<decltype(INDXREC::DESC)::capacity>(image, INDXREC::offset::DESC, text);
}

// A list record's description where it lies in the list record's image.
inline std::string_view list_DESC(unsigned char const* image)
{
    return detail::field<decltype(common::BBSREC::DESC)::capacity>(image, common::BBSREC::offset::DESC);
}

}

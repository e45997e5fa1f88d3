#pragma once
// The two record types and their byte images: INDXREC (315 bytes) and BBSREC (272 bytes).
#include "common/formats/fixed_string.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace common {

// One file on a diskette of the collection.
struct INDXREC {
    static constexpr std::size_t size = 315;
    // The fields' places in the image, for readers of images that decode nothing.
    struct offset {
        static constexpr std::size_t FILENAME = 0, BYTES = 16, DATE = 20, VOL = 33, CAT = 47, DESC = 59;
    };

    FixedString<15> FILENAME;
    std::int32_t BYTES { 0 };
    FixedString<12> DATE;
    FixedString<13> VOL;
    FixedString<11> CAT;
    FixedString<255> DESC;

    void encode(unsigned char* image) const;
    void decode(unsigned char const* image);
    // BYTES as it lies in an image, as decode would give it: four bytes, low byte first.
    static std::int32_t bytes_in(unsigned char const* image)
    {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i)
            value |= static_cast<std::uint32_t>(image[offset::BYTES + i]) << (8 * i);
        return static_cast<std::int32_t>(value);
    }
};

// One file offered by a bulletin board.
struct BBSREC {
    static constexpr std::size_t size = 272;
    struct offset {
        static constexpr std::size_t FILENAME = 0, DESC = 16;
    };

    FixedString<15> FILENAME;
    FixedString<255> DESC;

    void encode(unsigned char* image) const;
    void decode(unsigned char const* image);
    // FILENAME's text as it lies in an image, as decode would give it, with no copy.
    static std::string_view filename_in(unsigned char const* image)
    {
        unsigned char const* field = image + offset::FILENAME;
        std::size_t length = std::min<std::size_t>(field[0], decltype(FILENAME)::capacity);
        return { reinterpret_cast<char const*>(field + 1), length };
    }
};

// The name of the category record, which the merger looks for at record 0 of a list.
constexpr std::string_view category_record_name = "\"categoryxxxx\"";

// The stored form of an empty field of delimited text: two double quotes.
constexpr std::string_view empty_quoted_field = "\"\"";

}

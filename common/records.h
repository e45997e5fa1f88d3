#pragma once
// The two record types and their byte images: INDXREC (315 bytes) and BBSREC (272 bytes).
#include "common/fixed_string.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace common {

// One file on a diskette of the collection.
struct INDXREC {
    static constexpr std::size_t size = 315;

    FixedString<15> FILENAME;
    std::int32_t BYTES { 0 };
    FixedString<12> DATE;
    FixedString<13> VOL;
    FixedString<11> CAT;
    FixedString<255> DESC;

    void encode(unsigned char* image) const;
    void decode(unsigned char const* image);
};

// One file offered by a bulletin board.
struct BBSREC {
    static constexpr std::size_t size = 272;

    FixedString<15> FILENAME;
    FixedString<255> DESC;

    void encode(unsigned char* image) const;
    void decode(unsigned char const* image);
};

// The name of the category record, which the merger looks for at record 0 of a list.
constexpr std::string_view category_record_name = "\"categoryxxxx\"";

// The stored form of an empty field of delimited text: two double quotes.
constexpr std::string_view empty_quoted_field = "\"\"";

}

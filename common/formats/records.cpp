/*
 * Copies the two record types to and from their packed images. Text fields move whole, length byte
 * and unused positions included, while BYTES is taken apart and rebuilt byte by byte, so the image
 * depends neither on the host's byte order nor on padding in the structs.
 */
#include "common/formats/records.h"

#include <cstring>

namespace common {

namespace {
    // Field offsets of the record images; there are no gaps between fields.
    constexpr std::size_t index_filename = INDXREC::offset::FILENAME;
    constexpr std::size_t index_bytes = INDXREC::offset::BYTES;
    constexpr std::size_t index_date = INDXREC::offset::DATE;
    constexpr std::size_t index_vol = INDXREC::offset::VOL;
    constexpr std::size_t index_cat = INDXREC::offset::CAT;
    constexpr std::size_t index_desc = INDXREC::offset::DESC;
    constexpr std::size_t list_filename = BBSREC::offset::FILENAME;
    constexpr std::size_t list_desc = BBSREC::offset::DESC;
    // Each step is the stored size of the field before it: 1 + N for a text (capacity 15 takes 16)
    // and 4 for BYTES. The sizes are written out as numbers, so a new capacity means changing the
    // later offsets, the record size and these checks together.
    static_assert(index_bytes == index_filename + 16 && index_date == index_bytes + 4 && index_vol == index_date + 13
        && index_cat == index_vol + 14 && index_desc == index_cat + 12 && index_desc + 256 == INDXREC::size);
    static_assert(list_desc == list_filename + 16 && list_desc + 256 == BBSREC::size);

    template<std::size_t N>
    void put(unsigned char* image, std::size_t offset, FixedString<N> const& field)
    {
        std::memcpy(image + offset, field.image(), FixedString<N>::image_size);
    }

    template<std::size_t N>
    void get(unsigned char const* image, std::size_t offset, FixedString<N>& field)
    {
        // The writable image() also marks the unused positions as unknown, so the next assign()
        // clears them all. A length byte beyond the capacity is copied as it is and limited when
        // the field is read.
        std::memcpy(field.image(), image + offset, FixedString<N>::image_size);
    }
}

void INDXREC::encode(unsigned char* image) const
{
    put(image, index_filename, FILENAME);
    // Unsigned, so that a negative value shifts as plain bits; 1000 is stored as E8 03 00 00.
    auto value = static_cast<std::uint32_t>(BYTES);
    for (int i = 0; i < 4; ++i)
        image[index_bytes + i] = static_cast<unsigned char>(value >> (8 * i));
    put(image, index_date, DATE);
    put(image, index_vol, VOL);
    put(image, index_cat, CAT);
    put(image, index_desc, DESC);
}

void INDXREC::decode(unsigned char const* image)
{
    get(image, index_filename, FILENAME);
    BYTES = bytes_in(image);
    get(image, index_date, DATE);
    get(image, index_vol, VOL);
    get(image, index_cat, CAT);
    get(image, index_desc, DESC);
}

void BBSREC::encode(unsigned char* image) const
{
    put(image, list_filename, FILENAME);
    put(image, list_desc, DESC);
}

void BBSREC::decode(unsigned char const* image)
{
    get(image, list_filename, FILENAME);
    get(image, list_desc, DESC);
}

}

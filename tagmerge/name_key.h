#pragma once
// A name as the merger's search compares it, made into two numbers that compare as the
// name does: its first 15 bytes padded with zeros, then its length, read as 16 bytes
// with the first the most significant. A shorter name that the longer one begins with
// (or continues only with zero bytes) then sorts first, as in the byte order of names.
// Two numbers compare in two steps where a name takes a call of memcmp (goal: the
// merger's searches within its time in name order, rows of bench/tagmerge_bench.sh).
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tagmerge {

struct NameKey {
    std::uint64_t high { 0 }; // bytes 0 to 7
    std::uint64_t low { 0 };  // bytes 8 to 14, then the length

    static constexpr std::size_t longest_name = 15;

    // The name's first 15 bytes.
    static NameKey of(std::string_view name)
    {
        std::size_t const length = name.size() < longest_name ? name.size() : longest_name;
        unsigned char bytes[16] = {};
        if (length > 0)
            std::memcpy(bytes, name.data(), length);
        bytes[15] = static_cast<unsigned char>(length);
        return { big_endian(bytes), big_endian(bytes + 8) };
    }

    // The key of the name field of a record's image (a length byte, then 15 bytes; the
    // record goes on past them), compared on its first match_length bytes: the same key
    // as of() gives for the name's view, made from two loads where of() copies the
    // name byte by byte, for every record the merger's pass and scans meet (goal: the
    // merger's time in every order, rows of bench/tagmerge_bench.sh).
    static NameKey of_field(unsigned char const* field, std::size_t match_length)
    {
        std::size_t length = field[0] < longest_name ? field[0] : longest_name;
        if (length > match_length)
            length = match_length;
        std::uint64_t const first = big_endian(field + 1);
        std::uint64_t const second = big_endian(field + 9);
        std::size_t const in_second = length > 8 ? length - 8 : 0;
        return { first & leading_bytes(length < 8 ? length : 8), (second & leading_bytes(in_second)) | length };
    }

    friend bool operator==(NameKey const&, NameKey const&) = default;
    friend std::strong_ordering operator<=>(NameKey const&, NameKey const&) = default;

private:
    // A mask of the first count bytes of a number read with the first byte the most
    // significant (count at most 8).
    static std::uint64_t leading_bytes(std::size_t count)
    {
        return count == 0 ? 0 : ~std::uint64_t { 0 } << (8 * (8 - count));
    }

    // The suite is built for little-endian processors only (x86-64 and its Windows
    // build), where a load and a byte swap read the bytes first to last.
    static std::uint64_t big_endian(unsigned char const* bytes)
    {
        std::uint64_t value = 0;
        std::memcpy(&value, bytes, sizeof value);
        return __builtin_bswap64(value);
    }
};

}

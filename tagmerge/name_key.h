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

    friend bool operator==(NameKey const&, NameKey const&) = default;
    friend std::strong_ordering operator<=>(NameKey const&, NameKey const&) = default;

private:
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

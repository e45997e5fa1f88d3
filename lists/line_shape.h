#pragma once
// Where the blanks, the spaces, the dots and the digits of a line's first 48 bytes stand, a bit a
// byte, found once for the rules of every layout the detector reads the line under:
// each rule then asks of its columns with a mask in place of scanning them again (goal:
// listconv within 2.2x cat, its row of `bash bench/run.sh`). Every column the fixed
// layouts look at lies in the first 48 (the descriptions begin in column 34 or 35);
// past them a rule reads the bytes themselves. 48 and not 64, since a shorter map of
// three steps costs less and covers as many lines.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lists {

struct LineShape {
    static constexpr std::size_t mapped = 48;

    std::string_view line;
    std::uint64_t inside; // the bytes the line has
    std::uint64_t blanks; // blanks and TABs
    std::uint64_t spaces; // blanks alone
    std::uint64_t dots;
    std::uint64_t digits;

    // Columns first to last (from 1, last at most 64) as bits; none when first > last.
    // The map's questions ask no column past the map.
    static constexpr std::uint64_t columns(int first, int last)
    {
        if (first > last)
            return 0;
        return (~std::uint64_t(0) >> (64 - last)) & (~std::uint64_t(0) << (first - 1));
    }

    // Every byte the line has in columns first to last is a blank or a TAB.
    bool blank_in(int first, int last) const
    {
        std::uint64_t wanted = columns(first, last);
        return ((blanks | ~inside) & wanted) == wanted;
    }

    // Every byte from the column on is a blank or a TAB (true past the end).
    bool blank_from(int first) const
    {
        if (!blank_in(first, static_cast<int>(mapped)))
            return false;
        for (std::size_t at = mapped; at < line.size(); ++at)
            if (line[at] != ' ' && line[at] != '\t')
                return false;
        return true;
    }

    // Nothing but blanks and TABs, or empty.
    bool only_blanks() const { return (~blanks & inside) == 0 && blank_from(static_cast<int>(mapped) + 1); }

    // The bytes from offset from up to offset to (from 0) are all digits, and in the
    // map; false also when they are not, though digits they may be.
    bool digits_in(std::size_t from, std::size_t to) const
    {
        if (from >= to || to > mapped)
            return false;
        std::uint64_t wanted = columns(static_cast<int>(from) + 1, static_cast<int>(to));
        return (digits & wanted) == wanted;
    }

    // The column (from 1) of the line's first dot when it stands in the map; 0
    // otherwise.
    int first_dot_column() const { return dots == 0 ? 0 : std::countr_zero(dots) + 1; }
};

// Which maps shape_of makes: all four, or the blanks and the digits alone, which are all
// the split of a FILES.BBS entry line asks.
enum class Maps { all, blanks_and_digits };

inline LineShape shape_of(std::string_view line, Maps maps = Maps::all)
{
    // A shorter line is copied into zero bytes first (no blank, space or dot); a longer
    // one is read in place.
    unsigned char block[LineShape::mapped];
    unsigned char const* bytes = reinterpret_cast<unsigned char const*>(line.data());
    if (line.size() < LineShape::mapped) {
        std::memset(block, 0, sizeof block);
        if (!line.empty())
            std::memcpy(block, line.data(), line.size());
        bytes = block;
    }
    LineShape shape { line,
        LineShape::columns(1, static_cast<int>(std::min(line.size(), LineShape::mapped))), 0, 0, 0, 0 };
#if defined(__SSE2__)
    __m128i const blank = _mm_set1_epi8(' ');
    __m128i const tab = _mm_set1_epi8('\t');
    __m128i const dot = _mm_set1_epi8('.');
    __m128i const zero = _mm_set1_epi8('0');
    __m128i const nine = _mm_set1_epi8(9);
    // Sixteen bytes a step, the four steps written out so that each shift is a
    // constant (goal: listconv within 2.2x cat, its row of `bash bench/run.sh`).
    auto sixteen_at = [&](std::size_t at) {
        __m128i sixteen = _mm_loadu_si128(reinterpret_cast<__m128i const*>(bytes + at));
        __m128i spaces = _mm_cmpeq_epi8(sixteen, blank);
        auto bits_of = [](__m128i found) { return std::uint64_t(static_cast<unsigned>(_mm_movemask_epi8(found))); };
        shape.blanks |= bits_of(_mm_or_si128(spaces, _mm_cmpeq_epi8(sixteen, tab))) << at;
        if (maps == Maps::all) {
            shape.spaces |= bits_of(spaces) << at;
            shape.dots |= bits_of(_mm_cmpeq_epi8(sixteen, dot)) << at;
        }
        // A digit is a byte whose distance above "0" is at most 9, unsigned.
        __m128i above = _mm_sub_epi8(sixteen, zero);
        shape.digits |= bits_of(_mm_cmpeq_epi8(_mm_min_epu8(above, nine), above)) << at;
    };
    static_assert(LineShape::mapped == 48);
    sixteen_at(0);
    sixteen_at(16);
    sixteen_at(32);
#else
    for (std::size_t at = 0; at < LineShape::mapped; ++at) {
        std::uint64_t bit = std::uint64_t(1) << at;
        shape.spaces |= bytes[at] == ' ' ? bit : 0;
        shape.blanks |= bytes[at] == ' ' || bytes[at] == '\t' ? bit : 0;
        shape.dots |= bytes[at] == '.' ? bit : 0;
        shape.digits |= bytes[at] >= '0' && bytes[at] <= '9' ? bit : 0;
    }
#endif
    return shape;
}

}

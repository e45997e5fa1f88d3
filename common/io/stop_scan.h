#pragma once
// The one scan of the text readers: lines, items and skipped rests all end at the first
// of a few stop bytes.
#include <algorithm>
#include <cstddef>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace common {

// How many bytes from start come before the first of the stop bytes (count when
// none does): the one scan behind lines, items and skipped rests. Sixteen bytes are
// looked at a time where the processor allows, for the streaming tools' goal of 1.5
// times cat of the same input (3 for slashfix; docs/performance.md): the rows of the
// line filters, the converters, vollist and slashfix in `bash bench/run.sh` measure it,
// and `BENCH_ONLY="vollist sealline" bash bench/run.sh` runs two of them. (Two blocks
// a step measured slower on the lines of those rows.)
//
// Where two stop bytes or more are control bytes (the line ends and the Ctrl-Z), a block
// is first tested for any byte up to the highest of them, in two steps in place of two
// a control stop, and for each other stop (an item's comma); text seldom holds such a
// byte, and only a block that does (a stop, or a TAB) is tested for each stop byte (the
// rows of the converters, the filters, vollist and listconv, which reads each line
// twice).
template <unsigned char... Stops>
[[gnu::always_inline]] inline std::size_t bytes_before_stop(unsigned char const* start, std::size_t count)
{
    constexpr unsigned char highest = std::max({ Stops... });
    std::size_t at = 0;
#if defined(__SSE2__)
    constexpr int control_stops = ((Stops < 0x20 ? 1 : 0) + ...);
    constexpr unsigned char highest_control
        = std::max({ static_cast<unsigned char>(Stops < 0x20 ? Stops : 0)... });
    for (; at + 16 <= count; at += 16) {
        __m128i block = _mm_loadu_si128(reinterpret_cast<__m128i const*>(start + at));
        if constexpr (control_stops >= 2) {
            __m128i maybe = _mm_cmpeq_epi8(
                _mm_min_epu8(block, _mm_set1_epi8(static_cast<char>(highest_control))), block);
            ((maybe = Stops < 0x20
                     ? maybe
                     : _mm_or_si128(maybe, _mm_cmpeq_epi8(block, _mm_set1_epi8(static_cast<char>(Stops))))),
                ...);
            if (_mm_movemask_epi8(maybe) == 0)
                continue;
        }
        __m128i stops = _mm_setzero_si128();
        ((stops = _mm_or_si128(stops, _mm_cmpeq_epi8(block, _mm_set1_epi8(static_cast<char>(Stops))))), ...);
        if (int mask = _mm_movemask_epi8(stops))
            return at + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
#endif
    for (; at < count; ++at) {
        unsigned char c = start[at];
        // Most bytes lie above every stop byte, and one compare passes them.
        if (c <= highest && ((c == Stops) || ...))
            break;
    }
    return at;
}

}

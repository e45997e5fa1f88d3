#pragma once
// One halving of list records FIRST to LAST for a key, a step at a time: the record of
// its next probe, that probe's place among the kept probes (probe_cache.h), and the
// bounds each comparison leaves. The searches of list_search.h take their probes from the
// kept names, from the file or from where the equal names lie, and all step the same
// way, so each finds the record that a halving reading every probe from the file finds.
#include "tagmerge/probe_cache.h"

#include <compare>
#include <cstddef>
#include <cstdint>

namespace tagmerge {

class Halving {
public:
    // The old bounds were 16-bit: tagmerge's halving fails where one would leave that
    // range, tagmerg8's halves any list.
    static constexpr std::int64_t largest_16_bit = 32767;

    enum class Step {
        went_on,      // to the lower or the upper half
        found,        // the probe's record holds the key
        out_of_reach, // the lower bound left the 16-bit range
    };

    Halving(std::int64_t FIRST, std::int64_t LAST, bool stops_at_16_bit_limits)
        : m_FIRST(FIRST)
        , m_LAST(LAST)
        , m_stops_at_16_bit_limits(stops_at_16_bit_limits)
    {
    }

    // An upper bound out of the 16-bit range fails before the first probe.
    bool upper_bound_out_of_reach() const { return m_stops_at_16_bit_limits && m_LAST > largest_16_bit; }
    bool going() const { return m_FIRST <= m_LAST; }
    std::int64_t FIRST() const { return m_FIRST; }
    std::int64_t LAST() const { return m_LAST; }
    std::size_t place() const { return m_place; }
    std::int64_t MID() const { return m_FIRST + (m_LAST - m_FIRST) / 2; } // (FIRST + LAST) / 2 without overflow

    // The key against the name of the probe's record: below it the halving goes on in
    // the lower half, above it in the upper.
    Step take(std::strong_ordering key_to_probe)
    {
        std::int64_t const MID = this->MID();
        if (key_to_probe < 0) {
            m_LAST = MID - 1;
            m_place = ProbeCache::lower(m_place);
            return Step::went_on;
        }
        if (key_to_probe > 0) {
            m_FIRST = MID + 1;
            m_place = ProbeCache::upper(m_place);
            return m_stops_at_16_bit_limits && m_FIRST > largest_16_bit ? Step::out_of_reach : Step::went_on;
        }
        return Step::found;
    }

private:
    std::int64_t m_FIRST;
    std::int64_t m_LAST;
    std::size_t m_place { 0 };
    bool m_stops_at_16_bit_limits;
};

}

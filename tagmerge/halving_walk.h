#pragma once
// The places of the halving's probes in the order of their records: the halving over
// bounds first to last, walked in order, meets every record once, from the first to the
// last, so a pass over the list can keep the name of every probe the searches will make.
#include "tagmerge/probe_cache.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace tagmerge {

class HalvingWalk {
public:
    HalvingWalk(std::int64_t first, std::int64_t last) { descend(first, last, 0); }

    // The place of the next record of the walk.
    std::size_t next()
    {
        Probe const probe = m_stack[--m_depth];
        descend(probe.MID + 1, probe.LAST, ProbeCache::upper(probe.place));
        return probe.place;
    }

private:
    struct Probe {
        std::int64_t MID;
        std::int64_t LAST;
        std::size_t place;
    };

    void descend(std::int64_t FIRST, std::int64_t LAST, std::size_t place)
    {
        while (FIRST <= LAST) {
            std::int64_t MID = FIRST + (LAST - FIRST) / 2;
            m_stack[m_depth++] = { MID, LAST, place };
            LAST = MID - 1;
            place = ProbeCache::lower(place);
        }
    }

    // A halving of 64-bit bounds is at most 64 probes deep.
    std::array<Probe, 64> m_stack {};
    std::size_t m_depth { 0 };
};

}

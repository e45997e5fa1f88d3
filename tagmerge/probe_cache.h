#pragma once
// The list records that every search probes first. Each search halves the same bounds,
// so its first probes land on the same few records every time: those are kept after
// they are read once. They are kept by their place in the halving (the first probe,
// then the lower or upper half's, and so on), in a store of fixed size, so memory is the
// same whatever the size of the list. Deeper probes are read from the file as before.
#include "common/records.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tagmerge {

class ProbeCache {
public:
    // Probes of the first levels of the halving: 2^levels - 1 records (4.4 MB).
    static constexpr int levels = 14;
    static constexpr std::size_t capacity = (std::size_t { 1 } << levels) - 1;

    ProbeCache()
        : m_records(capacity)
        , m_kept(capacity, false)
    {
    }

    // Where a probe stands in the halving: the first probe is place 0; from place p the
    // lower half's probe is 2p + 1, the upper half's 2p + 2.
    static std::size_t lower(std::size_t place) { return 2 * place + 1; }
    static std::size_t upper(std::size_t place) { return 2 * place + 2; }

    // The halving depends on its bounds: kept records serve only searches over the same
    // bounds, which every search of a run has.
    void use_bounds(std::int64_t first, std::int64_t last)
    {
        if (first == m_first && last == m_last)
            return;
        m_first = first;
        m_last = last;
        m_kept.assign(capacity, false);
    }

    common::BBSREC const* find(std::size_t place) const
    {
        return place < capacity && m_kept[place] ? &m_records[place] : nullptr;
    }

    void keep(std::size_t place, common::BBSREC const& record)
    {
        if (place < capacity) {
            m_records[place] = record;
            m_kept[place] = true;
        }
    }

private:
    std::vector<common::BBSREC> m_records;
    std::vector<bool> m_kept;
    std::int64_t m_first { -1 };
    std::int64_t m_last { -1 };
};

}

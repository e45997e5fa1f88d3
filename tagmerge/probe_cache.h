#pragma once
// The list records that every search probes first. Each search halves the same bounds,
// so its first probes land on the same few records every time: those are kept after
// they are read once, up to a fixed number, and memory stays the same whatever the size
// of the list. Deeper probes are read from the file as before.
#include "common/records.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace tagmerge {

class ProbeCache {
public:
    // Probes of the first levels of the halving: 2^levels - 1 records at the most.
    static constexpr int levels = 13;

    static bool keeps(int depth) { return depth < levels; }

    common::BBSREC const* find(std::int32_t record_number) const
    {
        auto found = m_records.find(record_number);
        return found == m_records.end() ? nullptr : &found->second;
    }

    void keep(std::int32_t record_number, common::BBSREC const& record)
    {
        if (m_records.size() < capacity)
            m_records.emplace(record_number, record);
    }

private:
    static constexpr std::size_t capacity = (std::size_t { 1 } << levels) - 1;
    std::unordered_map<std::int32_t, common::BBSREC> m_records;
};

}

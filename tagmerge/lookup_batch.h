#pragma once
// Index records handled as a batch: read in index order, looked up in the order of
// their names, written in index order. Searches of names in their order probe
// neighbouring list records one after the other, whatever the order of the index, so
// each block of the list that they read is read about once a batch (probe_cache.h says
// which benchmark rows this serves).
#include "common/formats/records.h"
#include "tagmerge/list_search.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tagmerge {

class LookupBatch {
public:
    // Every record is made at once, so that the memory in use is the same for any index.
    explicit LookupBatch(std::size_t capacity)
        : m_records(capacity)
    {
        m_lookups.reserve(capacity);
    }

    std::size_t capacity() const { return m_records.size(); }
    std::size_t size() const { return m_size; }
    bool full() const { return m_size == m_records.size(); }

    void clear()
    {
        m_size = 0;
        m_lookups.clear();
    }

    // The place for the next record read.
    common::INDXREC& next() { return m_records[m_size]; }
    // The record read into next() is kept; look_up says it needs a search.
    void keep(bool look_up)
    {
        if (look_up)
            m_lookups.push_back(static_cast<std::uint32_t>(m_size));
        ++m_size;
    }

    common::INDXREC& record(std::size_t slot) { return m_records[slot]; }

    // The slots of the records to look up, in the order of the names the search
    // compares (the slot's order among equal names).
    std::vector<std::uint32_t> const& lookups_in_name_order(SearchRules const& rules)
    {
        std::sort(m_lookups.begin(), m_lookups.end(), [&](std::uint32_t a, std::uint32_t b) {
            std::string_view const name_a = rules.name_part(m_records[a].FILENAME.view());
            std::string_view const name_b = rules.name_part(m_records[b].FILENAME.view());
            return name_a < name_b || (name_a == name_b && a < b);
        });
        return m_lookups;
    }

private:
    std::vector<common::INDXREC> m_records;
    std::size_t m_size { 0 };
    std::vector<std::uint32_t> m_lookups;
};

}

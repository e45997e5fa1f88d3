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
#include <string_view>
#include <vector>

namespace tagmerge {

class LookupBatch {
public:
    // A batch begins small and takes its whole capacity once it meets an index whose
    // names are out of order: an index in name order needs no batch to be looked up in
    // name order, and its records then stay in the processor's caches (goal: the
    // merger's time in name order, rows of bench/tagmerge_bench.sh). Every record is
    // made at once all the same, so that the memory in use is the same for any index.
    static constexpr std::size_t first_size = 1024;

    explicit LookupBatch(std::size_t capacity)
        : m_capacity(capacity)
        , m_limit(std::min(capacity, first_size))
        , m_records(capacity)
        , m_lookups(capacity)
        , m_keys(capacity)
    {
        clear();
    }

    std::size_t capacity() const { return m_capacity; }
    std::size_t size() const { return m_size; }
    bool full() const { return m_size == m_limit; }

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
    // compares (the slot's order among equal names). The first 8 bytes of each name are
    // compared as one number, the rest only where those are equal (goal: the sorting
    // within the merger's time in name order; rows of bench/tagmerge_bench.sh).
    std::vector<std::uint32_t> const& lookups_in_name_order(SearchRules const& rules)
    {
        m_keys.clear();
        for (std::uint32_t slot : m_lookups)
            m_keys.push_back({ leading_bytes(rules.name_part(m_records[slot].FILENAME.view())), slot });
        std::sort(m_keys.begin(), m_keys.end(), [&](Key const& a, Key const& b) {
            if (a.leading != b.leading)
                return a.leading < b.leading;
            std::string_view const name_a = rules.name_part(m_records[a.slot].FILENAME.view());
            std::string_view const name_b = rules.name_part(m_records[b.slot].FILENAME.view());
            return name_a < name_b || (name_a == name_b && a.slot < b.slot);
        });
        bool in_order = true;
        for (std::size_t i = 0; i < m_keys.size(); ++i) {
            in_order = in_order && m_lookups[i] == m_keys[i].slot;
            m_lookups[i] = m_keys[i].slot;
        }
        if (!in_order)
            m_limit = m_capacity;
        return m_lookups;
    }

private:
    struct Key {
        std::uint64_t leading; // the first 8 bytes, the first the most significant
        std::uint32_t slot;
    };

    // Names compare as their first 8 bytes so taken, zeros after a shorter name (which
    // then sorts first, or ties with a longer one and is told apart by the whole names).
    static std::uint64_t leading_bytes(std::string_view name)
    {
        std::uint64_t leading = 0;
        for (std::size_t i = 0; i < 8; ++i)
            leading = (leading << 8) | (i < name.size() ? static_cast<unsigned char>(name[i]) : 0u);
        return leading;
    }

    std::size_t m_capacity;
    std::size_t m_limit; // the size at which the batch is full
    std::vector<common::INDXREC> m_records;
    std::size_t m_size { 0 };
    std::vector<std::uint32_t> m_lookups;
    std::vector<Key> m_keys;
};

}

#pragma once
// Index records handled as a batch: read in index order, looked up in the order of
// their names, written in index order. Searches of names in their order probe
// neighbouring list records one after the other, whatever the order of the index, so
// each block of the list that they read is read about once a batch (probe_cache.h says
// which benchmark rows this serves).
#include "common/formats/records.h"
#include "common/io/io_block.h"
#include "tagmerge/list_pass.h"
#include "tagmerge/name_key.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <span>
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

    // A record to look up: the key of its name and its place in the batch.
    struct Lookup {
        NameKey key;
        std::uint32_t slot;

        friend bool operator<(Lookup const& a, Lookup const& b)
        {
            return a.key < b.key || (a.key == b.key && a.slot < b.slot);
        }
    };

    // description_bytes: room for the descriptions the searches find (found()).
    LookupBatch(std::size_t capacity, std::size_t description_bytes)
        : m_capacity(capacity)
        , m_limit(std::min(capacity, first_size))
        , m_images(std::max(capacity * common::INDXREC::size, pass_block_bytes))
        , m_found(capacity, 0)
        , m_descriptions(description_bytes, 0)
    {
        m_lookups.resize(capacity);
        m_found_places.resize(capacity);
        clear();
    }

    std::size_t capacity() const { return m_capacity; }
    // The batch's memory, lent to the pass over the list before any record is read into
    // it (list_pass.h): the pass takes no memory of its own.
    std::span<unsigned char, pass_block_bytes> scratch()
    {
        return std::span<unsigned char, pass_block_bytes>(m_images.data(), pass_block_bytes);
    }
    std::size_t size() const { return m_size; }
    bool full() const { return m_size == m_limit; }
    // How many more records the batch takes.
    std::size_t room() const { return m_limit - m_size; }

    void clear()
    {
        std::fill(m_found.begin(), m_found.begin() + static_cast<std::ptrdiff_t>(m_size), not_found);
        m_size = 0;
        m_lookups.clear();
        m_lowest_found = std::numeric_limits<std::int64_t>::max();
        m_highest_found = -1;
        m_descriptions_used = 0;
    }

    // The place of the next record's image. Records are kept as their images, which the
    // merge changes in place: nothing is decoded or encoded (goal as first_size's).
    unsigned char* next() { return record(m_size); }
    // The image read into next() is kept; a record to look up gives its key.
    void keep() { ++m_size; }
    void keep(NameKey const& key)
    {
        m_lookups.push_back({ key, static_cast<std::uint32_t>(m_size) });
        ++m_size;
    }

    unsigned char* record(std::size_t slot) { return m_images.data() + slot * common::INDXREC::size; }

    // The records to look up, in the order of the batch.
    std::vector<Lookup> const& lookups() const { return m_lookups; }
    // The batch takes its whole capacity from now on.
    void grow()
    {
        m_limit = m_capacity;
        m_met_disorder = true;
    }
    // Whether it met an index whose names are out of order.
    bool met_disorder() const { return m_met_disorder; }
    // The batch's memory is freed for scans of the list (scan_batch.h); it takes no
    // record after this.
    void release()
    {
        m_capacity = m_limit = m_size = 0;
        m_images = common::IoBlock();
        // Assigned empty vectors, whose memory goes with them ("= {}" would keep it).
        m_lookups = std::vector<Lookup>();
        m_found = std::vector<std::uint32_t>();
        m_found_places = std::vector<std::uint64_t>();
        m_descriptions = std::vector<unsigned char>();
        m_descriptions_used = 0;
    }
    // Memory for the records found by a batch's searches made in memory, as their place
    // in the list (the high 32 bits) and their slot (tagmerge.cpp, look_up_kept).
    std::vector<std::uint64_t>& found_places() { return m_found_places; }

    // The records to look up, in the order of their keys (the slot's order among equal
    // keys). An index in name order gives them in that order already, and is not sorted.
    std::vector<Lookup> const& lookups_in_name_order()
    {
        if (!std::is_sorted(m_lookups.begin(), m_lookups.end())) {
            std::sort(m_lookups.begin(), m_lookups.end());
            grow();
        }
        return m_lookups;
    }

    // A search found the record of the slot. Its description is kept beside the batch
    // and given to the record as it is written, so that searches in name order write
    // only into memory small enough for the processor's caches, whatever the order of
    // the index (goal: the shuffled order within 1.25x the name order, rows of
    // bench/tagmerge_bench.sh). False when there is no room left: the caller gives the
    // description to the record itself, and tells it with found_here().
    bool found(std::uint32_t slot, std::string_view DESC)
    {
        if (m_descriptions_used + 1 + DESC.size() > m_descriptions.size())
            return false;
        m_found[slot] = kept + static_cast<std::uint32_t>(m_descriptions_used);
        m_descriptions[m_descriptions_used] = static_cast<unsigned char>(DESC.size());
        if (!DESC.empty())
            std::memcpy(m_descriptions.data() + m_descriptions_used + 1, DESC.data(), DESC.size());
        m_descriptions_used += 1 + DESC.size();
        return true;
    }
    void found_here(std::uint32_t slot) { m_found[slot] = given_here; }
    // A search found list record number record: the stretch of the list between the
    // batch's lowest and highest found records, in records (0 when none was found),
    // tells how far its searches spread (tagmerge.cpp, scans_read_less).
    void note_found_record(std::int64_t record)
    {
        m_lowest_found = std::min(m_lowest_found, record);
        m_highest_found = std::max(m_highest_found, record);
    }
    std::int64_t found_stretch() const
    {
        return m_highest_found < m_lowest_found ? 0 : m_highest_found - m_lowest_found + 1;
    }
    // The bytes of the descriptions kept beside the batch.
    std::size_t description_bytes() const { return m_descriptions_used; }
    bool was_found(std::size_t slot) const { return m_found[slot] != not_found; }
    // The found description kept for the slot, when found() kept it.
    std::optional<std::string_view> kept_description(std::size_t slot) const
    {
        if (m_found[slot] < kept)
            return std::nullopt;
        unsigned char const* text = m_descriptions.data() + (m_found[slot] - kept);
        return std::string_view(reinterpret_cast<char const*>(text + 1), text[0]);
    }

private:
    static constexpr std::uint32_t not_found = 0, given_here = 1, kept = 2; // kept + the place

    std::size_t m_capacity;
    std::size_t m_limit; // the size at which the batch is full
    common::IoBlock m_images;
    std::size_t m_size { 0 };
    std::vector<Lookup> m_lookups;
    std::vector<std::uint32_t> m_found;
    std::vector<std::uint64_t> m_found_places;
    std::vector<unsigned char> m_descriptions;
    std::size_t m_descriptions_used { 0 };
    bool m_met_disorder { false };
    std::int64_t m_lowest_found { std::numeric_limits<std::int64_t>::max() };
    std::int64_t m_highest_found { -1 };
};

}

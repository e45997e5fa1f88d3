#pragma once
// A batch of index records looked up by one scan of the list, front to back, where the
// list is in name order and the index is not: a read of every record of the list
// costs far less than a read of each found record at its own place (goal: the shuffled
// and volume order within 1.25x the name order's time, tagmerg8 rows of
// bench/tagmerge_bench.sh; probe_cache.h). The batch keeps no image of its records,
// which are read again as they are written, so one block of fixed size holds the keys
// of as many records as possible, beside the descriptions their lookups find.
#include "tagmerge/name_key.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace tagmerge {

// A record to look up: the key of its name and its place in the batch, in the order of
// the key, then the place.
struct WideLookup {
    NameKey name;
    std::uint32_t place;

    static WideLookup of(NameKey const& key, std::uint32_t slot) { return { key, slot }; }
    NameKey key() const { return name; }
    // The key's bytes, the least significant first (the length), for a sort a byte at a
    // time (ScanBatch::sort_by_name()).
    static constexpr int key_bytes = 16;
    unsigned key_byte(int byte) const
    {
        std::uint64_t const half = byte < 8 ? name.low : name.high;
        return static_cast<unsigned>(half >> (8 * (byte % 8))) & 0xFF;
    }
    std::uint32_t slot() const { return place; }
    friend bool operator<(WideLookup const& a, WideLookup const& b)
    {
        return a.name < b.name || (a.name == b.name && a.place < b.place);
    }
};

// The same in 12 bytes, for names compared on at most their first 8 bytes (tagmerg8),
// whose key's second number is their length: half the memory, so that a batch holds
// about half as many records again and the list is scanned fewer times (goal as
// ScanBatch's).
struct ShortLookup {
    std::uint32_t high_half;
    std::uint32_t low_half;
    std::uint32_t length_and_slot; // the length in the top byte

    static constexpr std::uint32_t largest_slot = 0x00FF'FFFF;

    static ShortLookup of(NameKey const& key, std::uint32_t slot)
    {
        return { static_cast<std::uint32_t>(key.high >> 32), static_cast<std::uint32_t>(key.high),
            static_cast<std::uint32_t>(key.low << 24) | slot };
    }
    NameKey key() const
    {
        return { (std::uint64_t { high_half } << 32) | low_half, length_and_slot >> 24 };
    }
    std::uint32_t slot() const { return length_and_slot & largest_slot; }
    // As WideLookup's: the length, then the name's bytes from its last to its first.
    static constexpr int key_bytes = 9;
    unsigned key_byte(int byte) const
    {
        if (byte == 0)
            return length_and_slot >> 24;
        std::uint32_t const half = byte <= 4 ? low_half : high_half;
        return (half >> (8 * ((byte - 1) % 4))) & 0xFF;
    }
    friend bool operator<(ShortLookup const& a, ShortLookup const& b)
    {
        if (a.high_half != b.high_half)
            return a.high_half < b.high_half;
        if (a.low_half != b.low_half)
            return a.low_half < b.low_half;
        return a.length_and_slot < b.length_and_slot;
    }
};

template<typename Lookup>
class ScanBatch {
public:
    using Entry = Lookup;

    // bytes: the whole memory of the batch. Its pages are touched only as batches use
    // them, and it takes less than the memory given up for it (tagmerge.cpp,
    // merge_by_scans), so the run's peak is the same whatever the index and the list.
    explicit ScanBatch(std::size_t bytes)
        : m_memory(new unsigned char[bytes])
        , m_bytes(bytes)
    {
    }

    // The most records a batch may take while bytes_a_record of found descriptions,
    // on the average, are kept for each.
    std::size_t capacity_for(std::size_t bytes_a_record) const
    {
        // The sort of the lookups takes the memory after them (sort_by_name()).
        std::size_t const after = std::max(sizeof(std::uint32_t) + bytes_a_record, sizeof(Lookup));
        return std::min<std::size_t>(m_bytes / (sizeof(Lookup) + after), largest_slot);
    }

    // Starts a batch of at most capacity records: the lookups first, then what each
    // slot found, then the descriptions.
    void begin(std::size_t capacity)
    {
        m_capacity = std::min(capacity, capacity_for(0));
        m_lookups_end = m_capacity * sizeof(Lookup);
        m_size = 0;
        m_lookups = 0;
        m_arena_start = m_capacity * (sizeof(Lookup) + sizeof(std::uint32_t));
        forget_found();
    }

    // Every lookup is as if not made.
    void forget_found()
    {
        std::fill_n(found_of(), m_capacity, not_found);
        m_arena_used = 0;
        m_kept = m_not_kept = 0;
    }

    std::size_t size() const { return m_size; }
    bool full() const { return m_size == m_capacity; }
    // How many more records the batch takes.
    std::size_t room() const { return m_capacity - m_size; }

    // A record needs no lookup, or one of this key.
    void keep() { ++m_size; }
    void keep(NameKey const& key)
    {
        lookups()[m_lookups++] = Lookup::of(key, static_cast<std::uint32_t>(m_size));
        ++m_size;
    }

    // The lookups, in the order of the batch, until sorted.
    std::span<Lookup> lookups() { return { reinterpret_cast<Lookup*>(m_memory.get()), m_lookups }; }
    std::span<Lookup const> lookups() const
    {
        return { reinterpret_cast<Lookup const*>(m_memory.get()), m_lookups };
    }
    // Before any lookup is made: what the lookups found is then forgotten.
    void sort_by_name()
    {
        sort_bytewise();
        forget_found();
    }
    void sort_by_slot()
    {
        std::sort(lookups().begin(), lookups().end(), [](Lookup const& a, Lookup const& b) { return a.slot() < b.slot(); });
    }

    // The slot's lookup found a record whose description is kept, when there is room for
    // it; false when not.
    bool found(std::uint32_t slot, std::string_view DESC)
    {
        if (m_arena_start + m_arena_used + 1 + DESC.size() > m_bytes)
            return false;
        unsigned char* text = m_memory.get() + m_arena_start + m_arena_used;
        text[0] = static_cast<unsigned char>(DESC.size());
        if (!DESC.empty())
            std::memcpy(text + 1, DESC.data(), DESC.size());
        found_of()[slot] = static_cast<std::uint32_t>(m_arena_used) + 1;
        m_arena_used += 1 + DESC.size();
        ++m_kept;
        return true;
    }
    // The slot's lookup found a record whose description is not kept: the number of that
    // list record, to be read as the record is written; or nothing to be given.
    void found_at(std::uint32_t slot, std::int64_t record)
    {
        found_of()[slot] = record_flag | static_cast<std::uint32_t>(record);
        ++m_not_kept;
    }
    void found_without_description(std::uint32_t slot) { found_of()[slot] = nothing_to_give; }

    // What the slot's lookup found.
    struct Found {
        bool found { false };
        std::optional<std::string_view> DESC;   // kept for it
        std::optional<std::int64_t> list_record; // to be read for it
    };
    Found found_for(std::size_t slot) const
    {
        std::uint32_t const value = found_of()[slot];
        if (value == not_found)
            return {};
        if (value == nothing_to_give)
            return { true, std::nullopt, std::nullopt };
        if ((value & record_flag) != 0)
            return { true, std::nullopt, static_cast<std::int64_t>(value & ~record_flag) };
        unsigned char const* text = m_memory.get() + m_arena_start + (value - 1);
        return { true, std::string_view(reinterpret_cast<char const*>(text + 1), text[0]), std::nullopt };
    }

    // What the slot found is soon asked for: writes in index order meet the kept
    // descriptions at random (goal as the batch's).
    void prefetch(std::size_t slot) const
    {
        std::uint32_t const value = found_of()[slot];
        if (value != not_found && value != nothing_to_give && (value & record_flag) == 0)
            __builtin_prefetch(m_memory.get() + m_arena_start + (value - 1));
    }

    // The description bytes the batch's finds needed, for the size of the next batch:
    // those kept, and for those not kept as many as the kept ones took on the average
    // (the most a description takes where none was kept).
    std::size_t needed_description_bytes() const
    {
        std::size_t const each = m_kept > 0 ? m_arena_used / m_kept : 256;
        return m_arena_used + m_not_kept * each;
    }

    // A list record number found_at() can hold.
    static constexpr std::int64_t largest_list_record = 0x7FFF'FFFE;

private:
    using Counts = std::array<std::array<std::uint32_t, 256>, Lookup::key_bytes>;
    // The bytes of a key counted, each at a place known when compiled.
    template<int... Bytes>
    static void count_bytes(Lookup const& lookup, Counts& counts, std::integer_sequence<int, Bytes...>)
    {
        (++counts[Bytes][lookup.key_byte(Bytes)], ...);
    }

    // A sort of the lookups a byte of the key at a time, from the least significant,
    // each pass stable (the slots are in order to begin with, and stay so among equal
    // keys), into the memory after the lookups (capacity_for() leaves room) and back; a
    // byte that every key shares takes no pass. Some three times faster than std::sort on
    // the benchmark's 160,000-record batches (goal as the batch's).
    void sort_bytewise()
    {
        std::size_t const count = m_lookups;
        auto* from = reinterpret_cast<Lookup*>(m_memory.get());
        auto* to = reinterpret_cast<Lookup*>(m_memory.get() + m_lookups_end);
        // Every byte's counts from one read of the lookups.
        Counts counts {};
        for (std::size_t i = 0; i < count; ++i)
            count_bytes(from[i], counts, std::make_integer_sequence<int, Lookup::key_bytes> {});
        bool in_memory_after = false;
        for (int byte = 0; byte < Lookup::key_bytes; ++byte) {
            std::array<std::uint32_t, 256> const& counted = counts[static_cast<std::size_t>(byte)];
            if (std::find(counted.begin(), counted.end(), count) != counted.end())
                continue; // every key has the same byte here
            std::array<std::size_t, 256> place {};
            std::size_t start = 0;
            for (std::size_t digit = 0; digit < 256; ++digit)
                place[digit] = std::exchange(start, start + counted[digit]);
            for (std::size_t i = 0; i < count; ++i)
                to[place[from[i].key_byte(byte)]++] = from[i];
            std::swap(from, to);
            in_memory_after = !in_memory_after;
        }
        if (in_memory_after)
            std::copy(from, from + count, to);
    }

    static constexpr std::uint32_t not_found = 0;
    static constexpr std::uint32_t nothing_to_give = 0xFFFF'FFFF;
    static constexpr std::uint32_t record_flag = 0x8000'0000;
    static constexpr std::size_t largest_slot = 0x00FF'FFFF; // ShortLookup's

    std::uint32_t* found_of()
    {
        return reinterpret_cast<std::uint32_t*>(m_memory.get() + m_capacity * sizeof(Lookup));
    }
    std::uint32_t const* found_of() const
    {
        return reinterpret_cast<std::uint32_t const*>(m_memory.get() + m_capacity * sizeof(Lookup));
    }

    std::unique_ptr<unsigned char[]> m_memory;
    std::size_t m_bytes;
    std::size_t m_capacity { 0 };
    std::size_t m_lookups_end { 0 };
    std::size_t m_size { 0 };
    std::size_t m_lookups { 0 };
    std::size_t m_arena_start { 0 };
    std::size_t m_arena_used { 0 };
    std::size_t m_kept { 0 };
    std::size_t m_not_kept { 0 };
};

}

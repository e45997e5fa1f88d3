#pragma once
// One byte a list record, made from the name part a search compares, for every record
// of a list read through before the merge (probe_cache.h says which rows this serves).
// Records whose bytes differ hold a different name; records whose bytes are equal may
// hold the same one. In a list in name order, the records below the kept levels of the
// halving that can hold a searched name are then found without reading the others.
#include "tagmerge/name_key.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tagmerge {

class NameFingerprints {
public:
    // Every byte is written at once, so that the memory in use is the same for any list.
    explicit NameFingerprints(std::size_t records)
        : m_bytes(records, 0)
    {
    }

    static unsigned char of(NameKey const& key)
    {
        // A multiplication spreads every byte of the key over the top byte.
        std::uint64_t const mixed = (key.high * 0x9E3779B97F4A7C15u) ^ (key.low * 0xC2B2AE3D27D4EB4Fu);
        return static_cast<unsigned char>((mixed ^ (mixed >> 29)) >> 56);
    }

    // Records from the first of the bounds up to this count are kept.
    void cover(std::int64_t first, std::int64_t records)
    {
        m_first = first;
        m_records = records <= static_cast<std::int64_t>(m_bytes.size()) ? records : 0;
    }
    void forget() { m_records = 0; }

    // Whether every record of the bounds first to last is kept.
    bool covers(std::int64_t first, std::int64_t last) const
    {
        return m_records > 0 && first == m_first && last == m_records - 1;
    }

    void keep(std::int64_t record, unsigned char fingerprint)
    {
        if (record >= 0 && record < m_records)
            m_bytes[static_cast<std::size_t>(record)] = fingerprint;
    }
    unsigned char at(std::int64_t record) const { return m_bytes[static_cast<std::size_t>(record)]; }

private:
    std::vector<unsigned char> m_bytes;
    std::int64_t m_first { 0 };
    std::int64_t m_records { 0 };
};

}

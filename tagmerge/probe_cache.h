#pragma once
// What the merger keeps of the list between searches, in two stores of fixed size, so
// that its memory is the same whatever the size of the list (at most 8 MB in all; goal:
// the merger at a quarter of SQLite's time on the same join, docs/performance.md; the
// tagmerge and tagmerg8 rows of `bash bench/tagmerge_bench.sh` measure both).
//
// The strategy: every search halves the same bounds, so its first probes land on the
// same records every time. Their names, and only the part of a name the search
// compares, are kept by their place in the halving (the first probe, then the lower or
// upper half's, and so on): 17 levels, 2 MB, which is every probe of a list of up to
// 131071 records. Whole records are read only through the block store of list_blocks.h:
// a probe below those levels, and the record a search found, whose description it
// needs. An index in name order, as the database exports it, probes neighbouring list
// records one search after the other, so each block of the list is read about once.
// Each search still makes every probe of the halving, one after the other, so it finds
// the same record as a search that reads each probe from the file.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace tagmerge {

class ProbeCache {
public:
    static constexpr int levels = 17;
    static constexpr std::size_t capacity = (std::size_t { 1 } << levels) - 1;
    // A name as the search compares it: at most the 15 bytes of FILENAME.
    static constexpr std::size_t name_capacity = 15;

    // Every entry is written at once, so that the memory in use is the same for any list.
    ProbeCache()
        : m_names(capacity)
    {
        forget();
    }

    // Where a probe stands in the halving: the first probe is place 0; from place p the
    // lower half's probe is 2p + 1, the upper half's 2p + 2.
    static std::size_t lower(std::size_t place) { return 2 * place + 1; }
    static std::size_t upper(std::size_t place) { return 2 * place + 2; }

    // The halving depends on its bounds: kept names serve only searches over the same
    // bounds, which every search of a run has.
    void use_bounds(std::int64_t first, std::int64_t last)
    {
        if (first == m_first && last == m_last)
            return;
        m_first = first;
        m_last = last;
        forget();
    }

    // The name kept for the place, if any.
    bool find(std::size_t place, std::string_view& name) const
    {
        if (place >= capacity || m_names[place].length == not_kept)
            return false;
        Name const& kept = m_names[place];
        name = std::string_view(kept.bytes.data(), kept.length);
        return true;
    }

    void keep(std::size_t place, std::string_view name)
    {
        if (place >= capacity || name.size() > name_capacity)
            return;
        Name& kept = m_names[place];
        std::memcpy(kept.bytes.data(), name.data(), name.size());
        kept.length = static_cast<unsigned char>(name.size());
    }

private:
    static constexpr unsigned char not_kept = 0xFF;

    struct Name {
        unsigned char length;
        std::array<char, name_capacity> bytes;
    };

    void forget()
    {
        for (Name& name : m_names)
            name = Name { not_kept, {} };
    }

    std::vector<Name> m_names;
    std::int64_t m_first { -1 };
    std::int64_t m_last { -1 };
};

}

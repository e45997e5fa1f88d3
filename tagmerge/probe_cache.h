#pragma once
// What the merger keeps of the list between searches, in stores of fixed size, so that
// its memory is the same whatever the size of the list (at most 8 MB in all). The rows
// of `bash bench/tagmerge_bench.sh` (docs/performance.md) and the tricks that serve them:
//
// - Probe names by place (this file). Every search halves the same bounds, so its first
//   probes land on the same records every time. Their names, only the part a search
//   compares, are kept by their place in the halving (the first probe, then the lower or
//   upper half's, and so on), filled by the pass over the list before the merge
//   (list_pass.h). tagmerge keeps 15 levels of 16 bytes (512 KB): every probe of a list
//   of up to 32767 records, the most it searches, so its searches read the list only for
//   the record they found. tagmerg8 keeps 17 levels of the 8 bytes it compares (1.2 MB):
//   the probes of a list of 1,000,000 records but the last three or four, which fall in
//   one or two blocks. Rows: tagmerge and tagmerg8, every order.
// - Blocks of the list (list_blocks.h): 256 blocks of 16 records (1.1 MB) for the probes
//   below the kept levels and the found records. Rows: tagmerg8, every order; tagmerge in
//   name order, where neighbouring searches find neighbouring records and each block is
//   read about once.
// - Batches in name order (lookup_batch.h): index records are read a batch at a time,
//   looked up in the order of their names and written in index order, so that searches
//   meet the list front to back whatever the order of the index: tagmerge's 10923-record
//   batches (3.5 MB, a third of the largest index it takes) read its list about three
//   times in all in place of once a found record. Rows: tagmerge shuffled and volume
//   order (goal: at most 1.25x the name order's time). A batch stays at 1024 records
//   while the index's names come in order, which needs no batch: rows in name order.
// - Several blocks a read (list_blocks.h): where a batch's searches meet about one block
//   or more, each read takes 8 blocks, one system call for 128 records. Rows: tagmerge,
//   every order.
//
// Each search still makes every probe of the halving, one after the other, so it finds
// the record a search that reads each probe from the file finds.
#include "tagmerge/name_key.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tagmerge {

class ProbeCache {
public:
    // Keeps the names of the first levels of the halving, as the keys the search
    // compares. Every entry is written at once, so that the memory in use is the same
    // for any list.
    explicit ProbeCache(int levels)
        : m_keys((std::size_t { 1 } << levels) - 1)
    {
        forget();
    }

    // Where a probe stands in the halving: the first probe is place 0; from place p the
    // lower half's probe is 2p + 1, the upper half's 2p + 2.
    static std::size_t lower(std::size_t place) { return 2 * place + 1; }
    static std::size_t upper(std::size_t place) { return 2 * place + 2; }

    // The number of places kept: every place below it is a place of the first levels.
    std::size_t capacity() const { return m_keys.size(); }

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

    // Whether the kept keys are those of these bounds.
    bool kept_for(std::int64_t first, std::int64_t last) const { return first == m_first && last == m_last; }

    // The key kept for the place, if any.
    bool find(std::size_t place, NameKey& key) const
    {
        if (place >= m_keys.size() || m_keys[place].low == not_kept.low)
            return false;
        key = m_keys[place];
        return true;
    }

    void keep(std::size_t place, NameKey const& key)
    {
        if (place < m_keys.size())
            m_keys[place] = key;
    }

private:
    // No name has a length of 255 (the last byte of low).
    static constexpr NameKey not_kept { ~std::uint64_t { 0 }, ~std::uint64_t { 0 } };

    void forget() { std::fill(m_keys.begin(), m_keys.end(), not_kept); }

    std::vector<NameKey> m_keys;
    std::int64_t m_first { -1 };
    std::int64_t m_last { -1 };
};

}

#pragma once
// What the merger keeps of the list between searches, in stores of fixed size, so that
// its memory is the same whatever the size of the list (at most 8 MB in all). The rows
// of `bash bench/tagmerge_bench.sh` (docs/performance.md) and the tricks that serve them:
//
// - Probe names by place (this file). Every search halves the same bounds, so its first
//   probes land on the same records every time. Their names, as the keys the search
//   compares (name_key.h: two numbers, two comparisons a probe), are kept by their
//   place in the halving (the first probe, then the lower or upper half's, and so on),
//   filled by the pass over the list before the merge (list_pass.h). tagmerge keeps 15
//   levels (512 KB): every probe of a list of up to 32767 records, the most it searches,
//   so its searches are made in memory, in index order, and read the list only for the
//   records they found, in the order of their places (tagmerge.cpp, look_up_kept: no
//   sort of the names). tagmerg8 keeps 16 levels (1 MB). Rows: tagmerge and tagmerg8,
//   every order.
// - Fingerprints (name_fingerprints.h): tagmerg8 keeps a byte a record of a list read
//   through before the merge (1 MB). In a list in name order a search below the kept
//   levels reads only the records whose byte is the key's, one in 256 of those that
//   hold another name: a name not in the list costs no read. Rows: tagmerg8, every order
//   (the shuffled order most: half its searches find nothing).
// - Blocks of the list (list_blocks.h): 32 blocks of 16 records (139 KB) for the probes
//   below the kept levels and the found records, read one block or 8 blocks a call as
//   the searches of a batch are sparse or dense, and records by themselves where they
//   are sparser still (tagmerg8 shuffled: one found record in several hundred).
// - Batches in name order (lookup_batch.h): index records are read a batch at a time
//   (with one call), looked up in the order of their names (of their found places,
//   where every probe is kept) and written in index order, so that searches meet the
//   list front to back whatever the order of the index: tagmerge's 10923-record batches
//   (3.4 MB) read its found records about three times in all, tagmerg8's 8192-record
//   batches each volume's about three times. The descriptions found are kept beside
//   the batch (256 KB) and given to the records as they are written, in index order.
//   Rows: shuffled and volume order (goal: at most 1.25x the name order's time). A
//   batch stays at 1024 records while the index's names come in order, which needs no
//   batch: rows in name order. The pass over the list reads into the batch's memory.
// - Scan batches (scan_batch.h, list_scan.h): once an index's names come out of order,
//   in a list read through in name order, the batch in name order, the kept probe names
//   and the fingerprints give their memory (4.5 MB in tagmerg8, 4 MB in tagmerge) to
//   batches that keep only the keys of their names (12 bytes a record in tagmerg8,
//   sorted a byte at a time; 24 in tagmerge) and the descriptions found, and are looked
//   up by one read of the list's stretch between their lowest and highest names, in
//   blocks of 480 records: the list read front to back about once a batch, in place of
//   a read of each found record at its own place. The records are read again from the
//   index as they are written. tagmerge's whole index is one batch; tagmerg8's
//   1,000,000 records in the shuffled order some six. Taken where the found records of
//   the batch before spread far enough that they read less than the searches
//   (tagmerge.cpp, scans_read_less): tagmerge in volume order keeps its searches.
//   Rows: shuffled and volume order (goal: at most 1.25x the name order's time).
// - Index records as their images (index_image.h): nothing is decoded or encoded; the
//   merge changes the description and the category where they lie. Every row.
// - Names made into keys from their record's image with two loads (name_key.h,
//   of_field), for every record the pass and the scans meet. Every row.
//
// Each search still makes every probe of the halving, one after the other (below the
// kept levels of a list in name order, the probes that a halving of it makes follow
// from where the equal names lie), so it finds the record a search that reads each
// probe from the file finds.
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

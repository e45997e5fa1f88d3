#pragma once
// The lookups of a batch made by one read of the list front to back, for a list in name
// order: the keys in their order are walked beside the list's records, and where each
// key's equal records lie tells where the halving of a search for it stops, as
// search_in_order() works it out (list_search.h). Only the stretch of the list from the
// lowest key's place to the end of the highest key's equal records is read, in blocks
// (goal: the shuffled and volume order within 1.25x the name order's time, tagmerg8
// rows of bench/tagmerge_bench.sh; probe_cache.h).
#include "common/formats/records.h"
#include "common/io/error_code.h"
#include "common/io/io_block.h"
#include "common/io/record_file.h"
#include "tagmerge/list_search.h"
#include "tagmerge/name_key.h"
#include "tagmerge/scan_batch.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <cstdint>
#include <span>

namespace tagmerge {

// Why a scan gave up: a read failed, or the list is no longer in name order. The
// lookups are then made by searches (list_search.h), which meet any failure where a
// search of each record in turn meets it.
struct ScanStop {
    common::Status status {};
    bool list_changed { false };

    bool stopped() const { return status.failed() || list_changed; }
};

class ListScan {
public:
    // block_records: the records of the list read with one call.
    explicit ListScan(std::size_t block_records)
        : m_block(block_records * common::BBSREC::size)
    {
    }

    // Looks up every key of lookups, sorted by name, in list records first to
    // records - 1, which are in name order. For each lookup, in the order of the
    // lookups, found(slot, placed, image) is called with where the halving stops: the
    // record found and its image, valid until the next call; no record; or the
    // failure of the halving's 16-bit bounds.
    template<typename Lookups, typename Found>
    ScanStop look_up(common::RecordFile<common::BBSREC>& list, ListSearch& search, std::int64_t first,
        std::int64_t records, Lookups const& lookups, Found&& found)
    {
        m_first_in_block = m_end_of_block = 0;
        m_has_record_before = false;
        if (lookups.empty())
            return {};
        std::int64_t R = 0;
        if (ScanStop stop = lower_bound(list, search, first, records, lookups.front().key(), R); stop.stopped())
            return stop;
        NameKey above;
        bool have_above = false;
        std::size_t i = 0;
        while (i < lookups.size()) {
            NameKey const VALU = lookups[i].key();
            std::int64_t equal_first = -1;
            unsigned char const* image = nullptr;
            for (; R < records; ++R) {
                if (ScanStop stop = image_at(list, R, image); stop.stopped())
                    return stop;
                NameKey const key = search.key_of_image(image);
                if (have_above && key < above)
                    return { {}, true };
                above = key;
                have_above = true;
                if (key < VALU)
                    continue;
                if (key > VALU)
                    break;
                if (equal_first < 0)
                    equal_first = R;
            }
            // The records from equal_first to R hold the key; none where equal_first is R.
            if (equal_first < 0)
                equal_first = R;
            ListSearch::Placed const placed = search.stop_among_equal(first, records - 1, equal_first, R);
            unsigned char const* found_image = nullptr;
            if (!placed.status.failed() && placed.record >= 0) {
                if (placed.record >= m_first_in_block && placed.record < m_end_of_block)
                    found_image = m_block.data()
                        + static_cast<std::size_t>(placed.record - m_first_in_block) * common::BBSREC::size;
                else if (placed.record == m_first_in_block - 1 && m_has_record_before)
                    found_image = m_record_before.data();
                else if (common::Status read = search.found_image(list, placed.record, found_image); read.failed())
                    return { read, false };
            }
            for (; i < lookups.size() && lookups[i].key() == VALU; ++i)
                found(lookups[i].slot(), placed, found_image);
        }
        return {};
    }

private:
    // The image of list record R, read with the records after it when it is not in the
    // block.
    ScanStop image_at(common::RecordFile<common::BBSREC>& list, std::int64_t R, unsigned char const*& image)
    {
        if (R < m_first_in_block || R >= m_end_of_block) {
            // The block's last record is kept: the equal records of a key that ends
            // in the next block are most often just that one.
            m_has_record_before = R == m_end_of_block && m_end_of_block > m_first_in_block;
            if (m_has_record_before)
                std::memcpy(m_record_before.data(),
                    m_block.data() + static_cast<std::size_t>(m_end_of_block - 1 - m_first_in_block) * common::BBSREC::size,
                    common::BBSREC::size);
            std::size_t got = 0;
            if (common::Status read = list.read_from(R, m_block.data(), m_block.size(), got); read.failed())
                return { read, false };
            m_first_in_block = R;
            m_end_of_block = R + static_cast<std::int64_t>(got / common::BBSREC::size);
            if (m_end_of_block == R)
                return { {}, true }; // shorter than it was
        }
        image = m_block.data() + static_cast<std::size_t>(R - m_first_in_block) * common::BBSREC::size;
        return {};
    }

    // The first record from first whose key is not below key, by a halving that reads
    // its probes.
    static ScanStop lower_bound(common::RecordFile<common::BBSREC>& list, ListSearch& search, std::int64_t first,
        std::int64_t records, NameKey const& key, std::int64_t& R)
    {
        std::int64_t low = first;
        std::int64_t high = records;
        while (low < high) {
            std::int64_t const mid = low + (high - low) / 2;
            unsigned char const* image = nullptr;
            if (common::Status read = search.found_image(list, mid, image); read.failed())
                return { read, false };
            if (search.key_of_image(image) < key)
                low = mid + 1;
            else
                high = mid;
        }
        R = low;
        return {};
    }

    common::IoBlock m_block;
    std::array<unsigned char, common::BBSREC::size> m_record_before {};
    bool m_has_record_before { false };
    std::int64_t m_first_in_block { 0 };
    std::int64_t m_end_of_block { 0 };
};

}

#pragma once
// The merger's search of the list: the halving of the list records for a name, on disk,
// with the names of the first probes kept by their place in the halving and blocks of
// the list kept in a store of fixed size (probe_cache.h, list_blocks.h). A search makes
// every probe of the halving, one after the other, so it finds the record a search that
// reads each probe from the file finds.
#include "common/formats/records.h"
#include "common/io/error_code.h"
#include "common/io/record_file.h"
#include "tagmerge/failure_sites.h"
#include "tagmerge/list_blocks.h"
#include "tagmerge/name_fingerprints.h"
#include "tagmerge/name_key.h"
#include "tagmerge/probe_cache.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tagmerge {

// What tells the searches of the two builds apart.
struct SearchRules {
    // How many bytes of FILENAME the search compares.
    std::size_t name_match_length;
    // The old search bounds were 16-bit: tagmerge stops with 201 where one would leave
    // that range; tagmerg8 searches any list.
    bool stops_at_16_bit_limits;
    // How many levels of the halving keep their probes' names (probe_cache.h).
    int kept_levels;

    std::string_view name_part(std::string_view FILENAME) const { return FILENAME.substr(0, name_match_length); }
};

// What the pass over the list keeps for the searches (list_pass.h).
struct ListKnowledge {
    ProbeCache* probes { nullptr };
    NameFingerprints* fingerprints { nullptr };
};

// How a search ended: failed, at a place; or it found a record, whose image lies in the
// search's block store until the next search.
struct SearchOutcome {
    common::Status status {};
    FailureSite const* site { nullptr };
    unsigned char const* found { nullptr };
    std::int64_t record { -1 }; // the number of the record found

    bool failed() const { return status.failed(); }
};

class ListSearch {
public:
    // fingerprinted_records: how long a list may be for its records' fingerprints to be
    // kept (name_fingerprints.h); 0 for none.
    ListSearch(SearchRules rules, std::size_t fingerprinted_records)
        : m_rules(rules)
        , m_probes(rules.kept_levels)
        , m_fingerprints(fingerprinted_records)
    {
    }

    SearchRules const& rules() const { return m_rules; }

    // The key a name is searched with.
    NameKey key_of(std::string_view FILENAME) const { return NameKey::of(m_rules.name_part(FILENAME)); }
    // The same key, of the name field of an index or list record's image.
    NameKey key_of_image(unsigned char const* image) const
    {
        static_assert(common::BBSREC::offset::FILENAME == common::INDXREC::offset::FILENAME);
        return NameKey::of_field(image + common::BBSREC::offset::FILENAME, m_rules.name_match_length);
    }

    // Halves list records first to the last for the key; when one is equal, the found
    // record is the first such record the halving met.
    SearchOutcome search(common::RecordFile<common::BBSREC>& list, std::int64_t first, NameKey const& VALU);

    // Whether every probe of a search over list records first to the last of records is
    // kept: such a search reads nothing but the record it finds.
    bool keeps_every_probe(std::int64_t first, std::int64_t records) const
    {
        return records > first && m_probes.kept_for(first, records - 1)
            && static_cast<std::uint64_t>(records - first) <= m_probes.capacity();
    }
    // The same halving as search(), made on the kept probes alone: the number of the
    // record it finds, -1 when it finds none, or its failure; nothing when a probe is not
    // kept after all.
    struct Placed {
        common::Status status {};
        FailureSite const* site { nullptr };
        std::int64_t record { -1 };
    };
    std::optional<Placed> search_kept(std::int64_t first, std::int64_t records, NameKey const& VALU) const;
    // Where a halving of bounds FIRST to LAST stops in a list in name order whose records
    // equal_first to equal_end - 1 hold the key searched for (none where the two are
    // equal): it goes up below them, down above them, and stops at the first of them it
    // meets, as a halving that reads every probe does.
    Placed stop_among_equal(std::int64_t FIRST, std::int64_t LAST, std::int64_t equal_first, std::int64_t equal_end) const;
    // The image of a record that search_kept() found, valid until the next read.
    common::Status found_image(
        common::RecordFile<common::BBSREC>& list, std::int64_t record, unsigned char const*& image)
    {
        return m_blocks.image(list, record, image);
    }
    // Found records to be read in the order of their places, reads of them spread over
    // span records (list_blocks.h).
    void expect_reads(std::uint64_t reads, std::uint64_t span)
    {
        bool const dense = span / std::max<std::uint64_t>(reads, 1) <= dense_search;
        m_blocks.read_blocks_at_once(dense ? blocks_read_together : 1);
    }

    // What the pass over the list keeps for the searches (list_pass.h).
    ListKnowledge knowledge() { return { &m_probes, &m_fingerprints }; }
    // The kept probe names and fingerprints are given up, their memory freed for scans of
    // the list (list_scan.h): searches from now on read every probe they make.
    void release_knowledge()
    {
        m_probes = ProbeCache(0);
        m_fingerprints = NameFingerprints(0);
    }

    // Searches of a batch in name order, from the lowest key to the highest: where they
    // meet about one block of the list or more, each read from the file takes several
    // blocks; where they meet less than a record in several blocks of a list read
    // through before the merge, a record is read by itself (list_blocks.h).
    void expect_searches(std::uint64_t searches, std::int64_t first, std::int64_t records, NameKey const& lowest,
        NameKey const& highest);

    static constexpr std::size_t blocks_read_together = 8;
    // Records of the list between one search and the next (a quarter of a block: the
    // searches find records in most blocks they meet; a half: in fewer than one in 8).
    static constexpr std::uint64_t dense_search = ListBlocks::records_per_block / 4;
    static constexpr std::uint64_t sparse_search = ListBlocks::records_per_block / 2;

private:
    // The key of list record MID, probe number place of the halving, read from the list
    // when it is not kept, and then kept when the place is one of the kept levels.
    common::Status read_probe(
        common::RecordFile<common::BBSREC>& list, std::int64_t MID, std::size_t place, NameKey& POINT);
    // The rest of a halving of a list in name order from bounds FIRST to LAST, below
    // the kept levels: only the records whose fingerprint is the key's are read.
    SearchOutcome search_in_order(
        common::RecordFile<common::BBSREC>& list, std::int64_t FIRST, std::int64_t LAST, NameKey const& VALU);

    // Where the kept levels place a key: the record found there, or the first of the
    // bounds below them; nothing when the levels are not kept for these bounds.
    std::optional<std::int64_t> kept_place_of(std::int64_t first, std::int64_t records, NameKey const& VALU) const;

    SearchRules m_rules;
    ProbeCache m_probes;
    NameFingerprints m_fingerprints;
    ListBlocks m_blocks;
};

}

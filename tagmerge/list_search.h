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

    // Halves list records first to the last for the key; when one is equal, the found
    // record is the first such record the halving met.
    SearchOutcome search(common::RecordFile<common::BBSREC>& list, std::int64_t first, NameKey const& VALU);

    // What the pass over the list keeps for the searches (list_pass.h).
    ListKnowledge knowledge() { return { &m_probes, &m_fingerprints }; }
    // Memory the pass may read the list into, before any search (list_blocks.h).
    std::span<unsigned char> scratch() { return m_blocks.as_scratch(); }

    // Searches in name order, searches meeting about one block of the list or more:
    // each read from the file takes several blocks (list_blocks.h).
    void expect_searches(std::uint64_t searches, std::uint64_t list_records)
    {
        bool const dense = searches > 0 && list_records / searches <= ListBlocks::records_per_block;
        m_blocks.read_blocks_at_once(dense ? blocks_read_together : 1);
    }

    static constexpr std::size_t blocks_read_together = 8;

private:
    // The key of list record MID, probe number place of the halving.
    common::Status probe(
        common::RecordFile<common::BBSREC>& list, std::int64_t MID, std::size_t place, NameKey& POINT);
    // The rest of a halving of a list in name order from bounds FIRST to LAST, below
    // the kept levels: only the records whose fingerprint is the key's are read.
    SearchOutcome search_in_order(
        common::RecordFile<common::BBSREC>& list, std::int64_t FIRST, std::int64_t LAST, NameKey const& VALU);

    SearchRules m_rules;
    ProbeCache m_probes;
    NameFingerprints m_fingerprints;
    ListBlocks m_blocks;
};

}

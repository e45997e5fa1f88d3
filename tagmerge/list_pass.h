#pragma once
// One pass over the list before the merge, front to back with fixed memory: what its
// order is, for the warnings of the run (the search trusts the order, and a name below
// a record out of order may not be found), and on the way the names of the probes that
// every search of the run will make.
#include "common/formats/records.h"
#include "common/io/error_code.h"
#include "common/io/record_file.h"
#include "tagmerge/list_search.h"
#include "tagmerge/name_fingerprints.h"
#include "tagmerge/probe_cache.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace tagmerge {

// A list longer than this is not read through before the merge, so that a few names
// merged against a very large list do not wait for a pass over all of it.
constexpr std::int64_t largest_checked_list = 1'048'576;

// The pass reads the list in blocks of this many records, one read a block, into memory
// its caller lends it: a bad place of the list is then met by the same reads whatever
// memory the run has.
constexpr std::size_t pass_block_records = 4096;
constexpr std::size_t pass_block_bytes = pass_block_records * common::BBSREC::size;

struct ListOrder {
    // Records whose name sorts before the one above (the category record left out).
    std::uint64_t out_of_order { 0 };
    std::int64_t first_out_of_order { 0 };
    // Names that more than one record holds: the search finds whichever copy its halving
    // meets first. Counted once a name, at the first record that repeats it.
    std::uint64_t repeated_names { 0 };
    std::int64_t first_repeat { 0 };
    // Whether every record was read and found in name order (equal names side by side).
    bool read_whole_in_order { false };
    // The records the pass read.
    std::int64_t records { 0 };
    // Whether the first name after the category record begins with a double quote;
    // nothing for a list with no such record.
    std::optional<bool> first_name_quoted;
};

// Reads the list through, names compared on the part the search compares. A list too
// long to be checked gives only its first name. The names of the probes of every search
// over the list (its first record to its last, the category record left out) are kept
// in the probe cache as the pass meets them, and the fingerprint of every record of a
// list in name order. The list is read in blocks of pass_block_records, into scratch.
common::Status read_list_through(common::RecordFile<common::BBSREC>& list, SearchRules const& rules,
    ListOrder& order, ListKnowledge knowledge, std::span<unsigned char, pass_block_bytes> scratch);

}

#include "tagmerge/list_pass.h"

#include "tagmerge/halving_walk.h"
#include "tagmerge/name_key.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tagmerge {

common::Status read_list_through(common::RecordFile<common::BBSREC>& list, SearchRules const& rules,
    ListOrder& order, ListKnowledge knowledge, std::span<unsigned char, pass_block_bytes> scratch)
{
    if (knowledge.fingerprints)
        knowledge.fingerprints->forget();
    std::int64_t records = 0;
    if (common::Status counted = list.count(records); counted.failed())
        return counted;
    bool const whole_list = records <= largest_checked_list;
    std::int64_t const end = whole_list ? records : std::min<std::int64_t>(records, 2);
    // Names are compared where they lie in blocks of many records, one read a block: the
    // pass costs little beside the merge (bench/tagmerge_bench.sh).
    // A list only begun reads 512 records, as it always has: a bad place further on is no
    // failure of its first name.
    std::size_t const block_records = whole_list ? pass_block_records : 512;
    std::span<unsigned char> const block = scratch.first(block_records * common::BBSREC::size);
    // Names are compared as the keys the search compares (name_key.h).
    NameKey above;
    std::int64_t first = 0;
    std::int64_t next_record = 0; // the records before it were met
    std::optional<HalvingWalk> walk;
    bool above_repeats = false; // the record above holds the name of the one above it
    for (std::int64_t start = 0; start < end; start += static_cast<std::int64_t>(block_records)) {
        std::size_t got = 0;
        if (common::Status read = list.read_from(start, block.data(), block.size(), got); read.failed())
            return read;
        auto const in_block
            = std::min<std::int64_t>(end - start, static_cast<std::int64_t>(got / common::BBSREC::size));
        if (in_block == 0)
            break; // the list is shorter than it was counted
        for (std::int64_t at = 0; at < in_block; ++at) {
            std::int64_t const R = start + at;
            next_record = R + 1;
            unsigned char const* image = block.data() + static_cast<std::size_t>(at) * common::BBSREC::size;
            std::string_view const name = common::BBSREC::filename_in(image);
            if (R == 0 && name == common::category_record_name) {
                first = 1;
                continue;
            }
            NameKey const key = NameKey::of_field(image + common::BBSREC::offset::FILENAME, rules.name_match_length);
            if (R == first && whole_list) {
                if (knowledge.probes) {
                    walk.emplace(first, records - 1);
                    knowledge.probes->use_bounds(first, records - 1);
                }
                if (knowledge.fingerprints)
                    knowledge.fingerprints->cover(first, records);
            }
            if (walk)
                knowledge.probes->keep(walk->next(), key);
            if (knowledge.fingerprints)
                knowledge.fingerprints->keep(R, NameFingerprints::of(key));
            if (R == first) {
                order.first_name_quoted = name.starts_with('"');
                if (!whole_list)
                    break;
            } else if (key == above) {
                if (!above_repeats && order.repeated_names++ == 0)
                    order.first_repeat = R;
                above_repeats = true;
                continue;
            } else if (key < above && order.out_of_order++ == 0) {
                order.first_out_of_order = R;
            }
            above_repeats = false;
            above = key;
        }
        if (!whole_list && order.first_name_quoted)
            break;
    }
    // The fingerprints find names only in a list in name order, every record of it met.
    order.read_whole_in_order = whole_list && order.out_of_order == 0 && next_record == records;
    order.records = records;
    if (knowledge.fingerprints && !order.read_whole_in_order)
        knowledge.fingerprints->forget();
    return common::success();
}

}

#include "tagmerge/list_search.h"

#include "tagmerge/halving.h"

namespace tagmerge {


common::Status ListSearch::read_probe(
    common::RecordFile<common::BBSREC>& list, std::int64_t MID, std::size_t place, NameKey& POINT)
{
    unsigned char const* image = nullptr;
    if (common::Status read = m_blocks.image(list, MID, image); read.failed())
        return read;
    POINT = key_of_image(image);
    m_probes.keep(place, POINT);
    return common::success();
}

SearchOutcome ListSearch::search(common::RecordFile<common::BBSREC>& list, std::int64_t first, NameKey const& VALU)
{
    std::int64_t records = 0;
    if (common::Status counted = list.count(records); counted.failed())
        return { counted, &site::count_list };
    Halving halving(first, records - 1, m_rules.stops_at_16_bit_limits);
    if (halving.upper_bound_out_of_reach())
        return { common::failure(common::error::range), &site::upper_bound_too_large };
    m_probes.use_bounds(halving.FIRST(), halving.LAST());
    bool const in_order = m_fingerprints.covers(halving.FIRST(), halving.LAST());
    while (halving.going()) {
        if (in_order && halving.place() >= m_probes.capacity())
            return search_in_order(list, halving.FIRST(), halving.LAST(), VALU);
        std::int64_t const MID = halving.MID();
        NameKey POINT;
        if (!m_probes.find(halving.place(), POINT))
            if (common::Status read = read_probe(list, MID, halving.place(), POINT); read.failed())
                return { read, &site::read_probe };
        switch (halving.take(VALU <=> POINT)) {
        case Halving::Step::went_on:
            continue;
        case Halving::Step::out_of_reach:
            return { common::failure(common::error::range), &site::lower_bound_too_large };
        case Halving::Step::found:
            break;
        }
        unsigned char const* image = nullptr;
        if (common::Status read = m_blocks.image(list, MID, image); read.failed())
            return { read, &site::read_probe };
        return { common::success(), nullptr, image, MID };
    }
    return {};
}

// In a list in name order the records equal to the key lie side by side; those from
// FIRST to LAST are the ones whose fingerprint is the key's and whose name is equal. A
// halving of the bounds then goes up below them, down above them, and stops at the
// first of them it meets, as a halving that reads every probe does.
SearchOutcome ListSearch::search_in_order(
    common::RecordFile<common::BBSREC>& list, std::int64_t FIRST, std::int64_t LAST, NameKey const& VALU)
{
    unsigned char const fingerprint = NameFingerprints::of(VALU);
    std::int64_t equal_first = -1;
    std::int64_t equal_end = -1;
    // The record read last, which the search most often stops at.
    std::int64_t read_last = -1;
    unsigned char const* image = nullptr;
    for (std::int64_t R = FIRST; R <= LAST; ++R) {
        bool const may_be_equal = m_fingerprints.at(R) == fingerprint;
        if (!may_be_equal && equal_first >= 0)
            break; // past the equal records
        if (!may_be_equal)
            continue;
        if (common::Status read = m_blocks.image(list, R, image); read.failed())
            return { read, &site::read_probe };
        read_last = R;
        if (key_of_image(image) != VALU) {
            if (equal_first >= 0)
                break;
            continue;
        }
        if (equal_first < 0)
            equal_first = R;
        equal_end = R + 1;
    }
    if (equal_first < 0)
        return {};
    Placed const placed = stop_among_equal(FIRST, LAST, equal_first, equal_end);
    if (placed.status.failed())
        return { placed.status, placed.site };
    if (placed.record < 0)
        return {};
    if (placed.record != read_last)
        if (common::Status read = m_blocks.image(list, placed.record, image); read.failed())
            return { read, &site::read_probe };
    return { common::success(), nullptr, image, placed.record };
}

ListSearch::Placed ListSearch::stop_among_equal(
    std::int64_t FIRST, std::int64_t LAST, std::int64_t equal_first, std::int64_t equal_end) const
{
    Halving halving(FIRST, LAST, m_rules.stops_at_16_bit_limits);
    if (halving.upper_bound_out_of_reach())
        return { common::failure(common::error::range), &site::upper_bound_too_large };
    // A halving that holds one equal record within its bounds stops there (its lower
    // bound never passes it); one that holds none stops at none, unless its lower bound
    // may pass the 16-bit limit on the way, which takes a probe past it (goal: the scans
    // of list_scan.h, which work out a stop for every lookup).
    bool const inside = FIRST <= equal_first && equal_first <= LAST;
    if (equal_end - equal_first == 1 && inside)
        return { common::success(), nullptr, equal_first };
    if (equal_end == equal_first && (!m_rules.stops_at_16_bit_limits || LAST < Halving::largest_16_bit))
        return {};
    while (halving.going()) {
        std::int64_t const MID = halving.MID();
        // The key is above the names below the equal ones, below those above them.
        auto const key_to_probe = MID < equal_first ? std::strong_ordering::greater
            : MID >= equal_end                      ? std::strong_ordering::less
                                                    : std::strong_ordering::equal;
        switch (halving.take(key_to_probe)) {
        case Halving::Step::went_on:
            continue;
        case Halving::Step::out_of_reach:
            return { common::failure(common::error::range), &site::lower_bound_too_large };
        case Halving::Step::found:
            return { common::success(), nullptr, MID };
        }
    }
    return {};
}

std::optional<std::int64_t> ListSearch::kept_place_of(std::int64_t first, std::int64_t records, NameKey const& VALU) const
{
    // The place only: no bound is out of reach.
    Halving halving(first, records - 1, false);
    NameKey POINT;
    if (!m_probes.kept_for(halving.FIRST(), halving.LAST()) || !m_probes.find(halving.place(), POINT))
        return std::nullopt;
    while (halving.going() && m_probes.find(halving.place(), POINT)) {
        std::int64_t const MID = halving.MID();
        if (halving.take(VALU <=> POINT) == Halving::Step::found)
            return MID;
    }
    return halving.FIRST();
}

void ListSearch::expect_searches(
    std::uint64_t searches, std::int64_t first, std::int64_t records, NameKey const& lowest, NameKey const& highest)
{
    if (searches == 0)
        return;
    // The records the searches meet lie from about the lowest key's place to the
    // highest's; all of the list when the kept levels cannot tell.
    std::int64_t span = records;
    auto const low = kept_place_of(first, records, lowest);
    auto const high = kept_place_of(first, records, highest);
    if (low && high)
        span = *high - *low + 1;
    auto const records_a_search = static_cast<std::uint64_t>(std::max<std::int64_t>(span, 1)) / searches;
    if (records_a_search <= dense_search)
        m_blocks.read_blocks_at_once(blocks_read_together);
    else if (records_a_search > sparse_search && m_fingerprints.covers(first, records - 1))
        m_blocks.read_records_alone();
    else
        m_blocks.read_blocks_at_once(1);
}

std::optional<ListSearch::Placed> ListSearch::search_kept(
    std::int64_t first, std::int64_t records, NameKey const& VALU) const
{
    Halving halving(first, records - 1, m_rules.stops_at_16_bit_limits);
    if (halving.upper_bound_out_of_reach())
        return Placed { common::failure(common::error::range), &site::upper_bound_too_large };
    while (halving.going()) {
        std::int64_t const MID = halving.MID();
        NameKey POINT;
        if (!m_probes.find(halving.place(), POINT))
            return std::nullopt;
        switch (halving.take(VALU <=> POINT)) {
        case Halving::Step::went_on:
            continue;
        case Halving::Step::out_of_reach:
            return Placed { common::failure(common::error::range), &site::lower_bound_too_large };
        case Halving::Step::found:
            return Placed { common::success(), nullptr, MID };
        }
    }
    return Placed {};
}

}

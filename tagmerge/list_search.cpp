#include "tagmerge/list_search.h"

namespace tagmerge {

namespace {
constexpr std::int64_t largest_16_bit = 32767;
}

common::Status ListSearch::probe(
    common::RecordFile<common::BBSREC>& list, std::int64_t MID, std::size_t place, std::string_view& name)
{
    if (m_probes.find(place, name))
        return common::success();
    unsigned char const* image = nullptr;
    if (common::Status read = m_blocks.image(list, MID, image); read.failed())
        return read;
    name = m_rules.name_part(common::BBSREC::filename_in(image));
    m_probes.keep(place, name);
    return common::success();
}

SearchOutcome ListSearch::search(
    common::RecordFile<common::BBSREC>& list, std::int64_t first, std::string_view key, common::BBSREC& BBSR)
{
    std::int64_t records = 0;
    if (common::Status counted = list.count(records); counted.failed())
        return { counted, &site::count_list };
    std::int64_t FIRST = first;
    std::int64_t LAST = records - 1;
    if (m_rules.stops_at_16_bit_limits && LAST > largest_16_bit)
        return { common::failure(common::error::range), &site::upper_bound_too_large };
    std::string_view VALU = m_rules.name_part(key);
    m_probes.use_bounds(FIRST, LAST);
    std::size_t place = 0;
    while (FIRST <= LAST) {
        std::int64_t MID = FIRST + (LAST - FIRST) / 2; // (FIRST + LAST) / 2 without overflow
        std::string_view POINT;
        if (common::Status read = probe(list, MID, place, POINT); read.failed())
            return { read, &site::read_probe };
        int const order = VALU.compare(POINT); // one comparison for the two tests
        if (order < 0) {
            LAST = MID - 1;
            place = ProbeCache::lower(place);
        } else if (order > 0) {
            FIRST = MID + 1;
            place = ProbeCache::upper(place);
            if (m_rules.stops_at_16_bit_limits && FIRST > largest_16_bit)
                return { common::failure(common::error::range), &site::lower_bound_too_large };
        } else {
            unsigned char const* image = nullptr;
            if (common::Status read = m_blocks.image(list, MID, image); read.failed())
                return { read, &site::read_probe };
            BBSR.decode(image);
            return { common::success(), nullptr, true };
        }
    }
    return {};
}

}

// The merger's search with its kept probe names, fingerprints and list blocks finds what
// a halving that reads every probe from the list finds: the same record among equal
// names, the same miss in a list out of order, the same stop at the 16-bit bounds; and
// a scan of a list in name order for a batch of names stops where each halving stops.
#include "common/io/record_file.h"
#include "tagmerge/list_pass.h"
#include "tagmerge/list_scan.h"
#include "tagmerge/list_search.h"
#include "tests/support/record_text.h"
#include "tests/support/scratch.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

using namespace suite_test;

namespace {

// A description "N" in its quotes, built by appending: g++ 12 -O3 warns falsely of an
// overlap (-Wrestrict) in the same text made as "\"" + text + "\"".
std::string quoted(std::string const& text)
{
    std::string field(1, '"');
    field += text;
    field += '"';
    return field;
}

struct Plain {
    bool found { false };
    std::int64_t record { -1 };
    bool out_of_reach { false };
};

// The halving as the merger's description gives it, every probe read from the names.
Plain plain_search(std::vector<std::string> const& names, std::int64_t first, std::string_view key,
    tagmerge::SearchRules const& rules)
{
    std::int64_t FIRST = first;
    std::int64_t LAST = static_cast<std::int64_t>(names.size()) - 1;
    if (rules.stops_at_16_bit_limits && LAST > 32767)
        return { false, -1, true };
    std::string_view VALU = rules.name_part(key);
    while (FIRST <= LAST) {
        std::int64_t MID = FIRST + (LAST - FIRST) / 2;
        std::string_view POINT = rules.name_part(names[static_cast<std::size_t>(MID)]);
        if (VALU < POINT) {
            LAST = MID - 1;
        } else if (VALU > POINT) {
            FIRST = MID + 1;
            if (rules.stops_at_16_bit_limits && FIRST > 32767)
                return { false, -1, true };
        } else {
            return { true, MID, false };
        }
    }
    return {};
}

}

TEST(TagmergeSearch, FindsWhatAPlainHalvingFinds)
{
    std::mt19937_64 dice(19);
    // The builds' rules, and tagmerg8's with few levels kept, so that searches of a list
    // in name order go on below them by the fingerprints.
    tagmerge::SearchRules const builds[] = { { 15, true, 15 }, { 8, false, 16 }, { 8, false, 4 } };
    struct Shape {
        char const* what;
        std::size_t records;
        int disorder; // 0 sorted, 1 a few swaps, 2 shuffled, 3 sorted without repeats
        bool category;
    };
    Shape const shapes[] = {
        { "sorted with repeats", 3000, 0, false },
        { "sorted, each name once", 3000, 3, false },
        { "a category record first", 500, 0, true },
        { "a few records out of order", 2000, 1, false },
        { "shuffled", 700, 2, true },
        { "past the 16-bit bounds", 32769, 0, false },
    };
    for (auto const& rules : builds) {
        for (auto const& shape : shapes) {
            SCOPED_TRACE(std::string(shape.what) + ", matching " + std::to_string(rules.name_match_length)
                + ", levels kept " + std::to_string(rules.kept_levels));
            std::vector<std::string> names;
            for (std::size_t i = 0; i < shape.records; ++i)
                names.push_back("\"N" + std::to_string(dice() % (shape.records / 2 + 1)) + "\"");
            std::sort(names.begin(), names.end());
            if (shape.disorder == 1)
                for (int swaps = 0; swaps < 5; ++swaps)
                    std::swap(names[dice() % names.size()], names[dice() % names.size()]);
            if (shape.disorder == 2)
                std::shuffle(names.begin(), names.end(), dice);
            if (shape.disorder == 3)
                names.erase(std::unique(names.begin(), names.end()), names.end());
            if (shape.category)
                names[0] = std::string(common::category_record_name);
            std::string list;
            for (std::size_t i = 0; i < names.size(); ++i) {
                common::BBSREC record;
                record.FILENAME.assign(names[i]);
                record.DESC.assign(quoted(std::to_string(i)));
                append_record(list, record);
            }
            ScratchDir scratch;
            write_file(scratch / "bbs.rnd", list);
            common::RecordFile<common::BBSREC> file;
            ASSERT_FALSE(file.open((scratch / "bbs.rnd").string()).failed());
            tagmerge::ListSearch search(rules, rules.stops_at_16_bit_limits ? 0 : tagmerge::largest_checked_list);
            tagmerge::ListOrder order;
            std::vector<unsigned char> scratch_memory(tagmerge::pass_block_bytes);
            ASSERT_FALSE(tagmerge::read_list_through(file, rules, order, search.knowledge(),
                std::span<unsigned char, tagmerge::pass_block_bytes>(scratch_memory.data(), tagmerge::pass_block_bytes))
                             .failed());
            std::int64_t const first = shape.category ? 1 : 0;
            // Batches of one search, of a few in a block, and of several a block: records read
            // alone, blocks one at a time, several blocks a read.
            for (std::uint64_t searches : { std::size_t { 1 }, names.size() / 10, names.size() }) {
                search.expect_searches(searches, first, static_cast<std::int64_t>(names.size()),
                    search.key_of("\"N\""), search.key_of("\"N9\""));
                for (int lookup = 0; lookup < 400; ++lookup) {
                    std::string key = "\"N" + std::to_string(dice() % (shape.records / 2 + 2)) + "\"";
                    tagmerge::SearchOutcome outcome = search.search(file, first, search.key_of(key));
                    Plain expected = plain_search(names, first, key, rules);
                    ASSERT_EQ(outcome.failed(), expected.out_of_reach) << key;
                    ASSERT_EQ(outcome.found != nullptr, expected.found) << key;
                    if (expected.found) {
                        common::BBSREC found;
                        found.decode(outcome.found);
                        ASSERT_EQ(found.DESC.view(), quoted(std::to_string(expected.record))) << key;
                    }
                    // Where every probe is kept, the halving made in memory finds the same.
                    auto const records = static_cast<std::int64_t>(names.size());
                    if (search.keeps_every_probe(first, records)) {
                        auto const placed = search.search_kept(first, records, search.key_of(key));
                        ASSERT_TRUE(placed.has_value()) << key;
                        ASSERT_EQ(placed->status.failed(), expected.out_of_reach) << key;
                        ASSERT_EQ(placed->record, expected.record) << key;
                    }
                }
            }
            // A scan of the list for a batch of keys in their order stops where the halving
            // stops for each, in a list in name order; one out of order makes it give up.
            std::vector<tagmerge::WideLookup> lookups;
            std::vector<std::string> keys;
            for (std::uint32_t slot = 0; slot < 600; ++slot) {
                keys.push_back("\"N" + std::to_string(dice() % (shape.records / 2 + 2)) + "\"");
                lookups.push_back(tagmerge::WideLookup::of(search.key_of(keys.back()), slot));
            }
            std::sort(lookups.begin(), lookups.end());
            // Blocks of 7 records, so that equal names often lie across two.
            tagmerge::ListScan scan(7);
            std::vector<int> met(keys.size(), 0);
            auto const records = static_cast<std::int64_t>(names.size());
            tagmerge::ScanStop const stop = scan.look_up(file, search, first, records, std::span<tagmerge::WideLookup const>(lookups),
                [&](std::uint32_t slot, tagmerge::ListSearch::Placed const& placed, unsigned char const* image) {
                    ++met[slot];
                    if (shape.disorder == 1 || shape.disorder == 2)
                        return; // before the scan met the disorder
                    Plain expected = plain_search(names, first, keys[slot], rules);
                    ASSERT_EQ(placed.status.failed(), expected.out_of_reach) << keys[slot];
                    ASSERT_EQ(placed.record, expected.found ? expected.record : -1) << keys[slot];
                    if (expected.found) {
                        common::BBSREC found;
                        found.decode(image);
                        ASSERT_EQ(found.DESC.view(), quoted(std::to_string(expected.record))) << keys[slot];
                    }
                });
            if (shape.disorder == 2) {
                EXPECT_TRUE(stop.list_changed);
            } else if (shape.disorder != 1) {
                ASSERT_FALSE(stop.stopped());
                EXPECT_EQ(std::count(met.begin(), met.end(), 1), static_cast<std::ptrdiff_t>(met.size()));
            }
        }
    }
}

// The key of a record's name field is the key of its name: every length, a length byte
// past the field, bytes past the name that are not zero, both builds' match lengths.
TEST(TagmergeSearch, KeyOfANameFieldIsTheKeyOfItsName)
{
    for (std::size_t match_length : { std::size_t { 8 }, std::size_t { 15 } }) {
        for (unsigned length = 0; length <= 20; ++length) {
            for (unsigned char filler : { 0x00, 0x20, 0xFF }) {
                unsigned char field[common::BBSREC::size];
                std::fill(std::begin(field), std::end(field), filler);
                field[0] = static_cast<unsigned char>(length);
                for (unsigned i = 1; i <= 15 && i <= length; ++i)
                    field[i] = static_cast<unsigned char>(i % 3 == 0 ? 0 : 'A' + i);
                std::string_view const name = common::BBSREC::filename_in(field);
                SCOPED_TRACE("length byte " + std::to_string(length) + ", filler " + std::to_string(filler)
                    + ", matching " + std::to_string(match_length));
                EXPECT_EQ(tagmerge::NameKey::of_field(field, match_length),
                    tagmerge::NameKey::of(name.substr(0, match_length)));
            }
        }
    }
}

// A scan batch sorts its lookups by key, then slot, in either form; and gives back what
// each slot found: a kept description, a list record to read once there is no room
// left, or nothing to give.
#include "tagmerge/scan_batch.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

// Keys of names of 0 to 8 bytes, often equal, with bytes 0x00 and 0xFF among them.
std::vector<tagmerge::NameKey> short_keys(std::size_t count)
{
    std::mt19937 dice(3);
    unsigned char const bytes[] = { 0x00, 0x01, 'A', 'B', 0x7F, 0x80, 0xFE, 0xFF };
    std::vector<tagmerge::NameKey> keys;
    for (std::size_t i = 0; i < count; ++i) {
        std::string name(dice() % 9, '\0');
        for (char& byte : name)
            byte = static_cast<char>(bytes[dice() % (dice() % 2 == 0 ? 2 : 8)]);
        keys.push_back(tagmerge::NameKey::of(name));
    }
    return keys;
}

template<typename Lookup>
void sorts_as_keys_then_slots()
{
    std::vector<tagmerge::NameKey> const keys = short_keys(5000);
    tagmerge::ScanBatch<Lookup> batch(1 << 20);
    batch.begin(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i % 10 == 3)
            batch.keep(); // a record with a description: no lookup
        else
            batch.keep(keys[i]);
    }
    batch.sort_by_name();
    std::vector<std::pair<tagmerge::NameKey, std::uint32_t>> expected, got;
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (i % 10 != 3)
            expected.push_back({ keys[i], static_cast<std::uint32_t>(i) });
    std::sort(expected.begin(), expected.end());
    for (auto const& lookup : batch.lookups())
        got.push_back({ lookup.key(), lookup.slot() });
    EXPECT_TRUE(got == expected);
    batch.sort_by_slot();
    ASSERT_EQ(batch.lookups().size(), expected.size());
    EXPECT_TRUE(std::is_sorted(batch.lookups().begin(), batch.lookups().end(),
        [](Lookup const& a, Lookup const& b) { return a.slot() < b.slot(); }));
}

}

TEST(TagmergeScanBatch, ShortLookupsSortAsKeysThenSlots) { sorts_as_keys_then_slots<tagmerge::ShortLookup>(); }
TEST(TagmergeScanBatch, WideLookupsSortAsKeysThenSlots) { sorts_as_keys_then_slots<tagmerge::WideLookup>(); }

TEST(TagmergeScanBatch, WhatEachSlotFoundComesBack)
{
    // Room for 100 records' lookups and a little more than 10 descriptions of 100 bytes.
    tagmerge::ScanBatch<tagmerge::ShortLookup> batch(100 * (12 + 4) + 1100);
    batch.begin(100);
    for (int i = 0; i < 100; ++i)
        batch.keep(tagmerge::NameKey::of(std::to_string(i)));
    std::string const description(100, 'd');
    std::vector<int> kept;
    for (std::uint32_t slot = 0; slot < 30; ++slot) {
        if (batch.found(slot, description + std::to_string(slot)))
            kept.push_back(static_cast<int>(slot));
        else
            batch.found_at(slot, 1000 + slot);
    }
    batch.found_without_description(40);
    ASSERT_EQ(kept.size(), 10u);
    for (std::uint32_t slot = 0; slot < 100; ++slot) {
        SCOPED_TRACE(slot);
        auto const found = batch.found_for(slot);
        EXPECT_EQ(found.found, slot < 30 || slot == 40);
        if (slot < 10) {
            EXPECT_EQ(found.DESC, description + std::to_string(slot));
        } else if (slot < 30) {
            EXPECT_FALSE(found.DESC);
            EXPECT_EQ(found.list_record, 1000 + slot);
        } else {
            EXPECT_FALSE(found.DESC);
            EXPECT_FALSE(found.list_record);
        }
    }
}

#pragma once
// Blocks of the list's records kept in a store of fixed size, for the probes and the
// found records of the merger's searches (probe_cache.h says why). A block is 16
// consecutive records (4352 bytes), read with one call; the store holds 32 of them
// (139 KB), each block in the slot its number gives, so neighbouring blocks never
// displace one another. Searches made in name order go through the list front to back,
// and meet a block again only while it is among the last few read.
#include "common/formats/records.h"
#include "common/io/io_block.h"
#include "common/io/record_file.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tagmerge {

class ListBlocks {
public:
    static constexpr std::size_t records_per_block = 16;
    static constexpr std::size_t slots = 32;
    static constexpr std::size_t block_size = records_per_block * common::BBSREC::size;

    // Every slot is written at once, so that the memory in use is the same for any list.
    ListBlocks()
        : m_bytes(slots * block_size)
        , m_block_of_slot(slots, -1)
        , m_fill(slots, 0)
    {
    }

    // How many blocks a read from the file takes when a record is not kept: the block
    // that holds it and those after it, into their slots. Searches made in name order
    // meet records in the order of the list; when they meet about one a block or more,
    // one read of several blocks serves them all (tagmerge rows of bench/tagmerge_bench.sh,
    // shuffled and volume order, probe_cache.h).
    void read_blocks_at_once(std::size_t blocks)
    {
        m_run = blocks < 1 ? 1 : blocks;
        m_alone = false;
    }
    // A record not kept is read by itself, its block left unread: for searches that meet
    // less than a record a block of a list read through before the merge, where no read
    // can fail (tagmerg8 rows of bench/tagmerge_bench.sh, shuffled order, probe_cache.h).
    // A list not read through is read a block at a time, so that a bad place fails the
    // same probes whatever the reads before them.
    void read_records_alone() { m_alone = true; }

    // The image of list record number from the block that holds it, read from the file
    // when it is not kept. Code 100 when the file holds no whole record there.
    common::Status image(
        common::RecordFile<common::BBSREC>& list, std::int64_t number, unsigned char const*& image)
    {
        auto const block = number / static_cast<std::int64_t>(records_per_block);
        auto const slot = static_cast<std::size_t>(block) % slots;
        unsigned char* bytes = m_bytes.data() + slot * block_size;
        if (m_block_of_slot[slot] != block && m_alone)
            return read_alone(list, number, image);
        if (m_block_of_slot[slot] != block) {
            // The slots of the blocks read together lie side by side up to the last slot.
            std::size_t const run = std::min(m_run, slots - slot);
            for (std::size_t i = 0; i < run; ++i)
                m_block_of_slot[slot + i] = -1;
            std::size_t got = 0;
            common::Status read = list.read_from(
                block * static_cast<std::int64_t>(records_per_block), bytes, run * block_size, got);
            if (read.failed() && run > 1) {
                // A bad place in a later block is no failure of this record's block.
                got = 0;
                read = list.read_from(block * static_cast<std::int64_t>(records_per_block), bytes, block_size, got);
            }
            if (read.failed())
                return read;
            std::size_t const whole_blocks = std::max<std::size_t>(1, got / block_size);
            for (std::size_t i = 0; i < whole_blocks && i < run; ++i) {
                m_block_of_slot[slot + i] = block + static_cast<std::int64_t>(i);
                m_fill[slot + i] = std::min(block_size, got - std::min(got, i * block_size));
            }
        }
        std::size_t offset = static_cast<std::size_t>(number % static_cast<std::int64_t>(records_per_block))
            * common::BBSREC::size;
        if (offset + common::BBSREC::size > m_fill[slot])
            return common::failure(common::error::disk_read);
        image = bytes + offset;
        return common::success();
    }

private:
    common::Status read_alone(
        common::RecordFile<common::BBSREC>& list, std::int64_t number, unsigned char const*& image)
    {
        std::size_t got = 0;
        if (common::Status read = list.read_from(number, m_alone_record.data(), m_alone_record.size(), got);
            read.failed())
            return read;
        if (got < m_alone_record.size())
            return common::failure(common::error::disk_read);
        image = m_alone_record.data();
        return common::success();
    }

    common::IoBlock m_bytes;
    std::vector<std::int64_t> m_block_of_slot;
    std::vector<std::size_t> m_fill;
    std::size_t m_run { 1 };
    bool m_alone { false };
    std::array<unsigned char, common::BBSREC::size> m_alone_record {};
};

}

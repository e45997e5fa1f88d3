#pragma once
// The blocks of a file read by a thread of their own, ahead of the thread that takes
// them, into a ring of a few blocks: the kernel's copy of each block into the ring runs
// beside the conversion of the block before it (goal: the streaming programs within
// 1.5x cat, their rows of `bash bench/run.sh`; docs/performance.md). Memory is the ring,
// whatever the file's size.
//
// The blocks come in the file's order, each as one read of the file gave it, and the
// reads are the ones a reader taking block after block itself would make: the same
// sizes at the same places. The reading stops at the first failure or the end of the
// data, and never reads more than the ring holds beyond the block taken last.
#include "common/io/io_block.h"
#include "platform/file_handle.h"

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

namespace common {

class ReadAhead {
public:
    static constexpr std::size_t ring_blocks = 3;

    ReadAhead() = default;
    // Stops the reading thread and waits for it, also on an early return or an exception.
    ~ReadAhead() { stop(); }
    ReadAhead(ReadAhead const&) = delete;
    ReadAhead& operator=(ReadAhead const&) = delete;

    struct Block {
        unsigned char* bytes { nullptr };
        std::size_t count { 0 }; // 0 when the data has ended
        platform::OsError error { 0 };
    };
    // Starts reading the file in blocks of block_size from its current position. The file
    // must stay open and be read by nothing else until stop(). False when no thread could
    // be started: then nothing was read, and the caller reads the file itself.
    bool start(platform::FileHandle& file, std::size_t block_size);
    bool running() const { return m_reader.joinable(); }
    // The next block, waited for. The block given before goes back to the reading thread,
    // so its bytes may change from here on. After the block that ended the data or
    // failed, that block is given again.
    Block next();
    // Ends the reading (a read under way is finished first) and waits for the thread.
    void stop();

private:
    void read_blocks(platform::FileHandle& file);

    struct Slot {
        std::size_t count { 0 };
        platform::OsError error { 0 };
    };
    IoBlock m_ring;
    std::size_t m_block_size { 0 };
    std::array<Slot, ring_blocks> m_slots {};
    std::mutex m_mutex;
    std::condition_variable m_filled; // a block was read: the taker waits on it
    std::condition_variable m_freed; // a block went back, or the reading is to stop
    // Counted from the start: blocks read, blocks given to the taker, blocks given back.
    std::uint64_t m_read { 0 };
    std::uint64_t m_taken { 0 };
    std::uint64_t m_released { 0 };
    bool m_final_taken { false };
    bool m_stopping { false };
    std::thread m_reader;
};

}

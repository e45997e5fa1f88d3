/*
 * One thread fills the ring from the file while the taker consumes blocks in the same order. Three
 * counters under the mutex decide who owns a slot: it may be filled while m_read is below
 * m_released + ring_blocks, and taken once m_read exceeds m_taken. A read error or an empty read
 * is passed on as the last slot and ends the thread.
 */
#include "common/io/read_ahead.h"

#include <system_error>

namespace common {

bool ReadAhead::start(platform::FileHandle& file, std::size_t block_size)
{
    stop();
    if (m_ring.empty() || m_block_size != block_size) {
        m_ring.resize(ring_blocks * block_size);
        m_block_size = block_size;
    }
    // No lock is needed here: stop() has joined the old thread, and the new one does not exist
    // yet.
    m_read = m_taken = m_released = 0;
    m_final_taken = m_stopping = false;
    try {
        m_reader = std::thread([this, &file] { read_blocks(file); });
    } catch (std::system_error const&) {
        // No thread to be had: the caller reads the file itself, as before.
        return false;
    }
    return true;
}

void ReadAhead::read_blocks(platform::FileHandle& file)
{
    for (;;) {
        std::size_t slot = 0;
        {
            std::unique_lock lock(m_mutex);
            // With three blocks, the fourth read waits until the second call of next() gives back
            // the first block.
            m_freed.wait(lock, [this] { return m_stopping || m_read < m_released + ring_blocks; });
            if (m_stopping)
                return;
            slot = static_cast<std::size_t>(m_read % ring_blocks);
        }
        std::size_t count = 0;
        // Read without the lock; the slot stays this thread's own until m_read counts it.
        platform::OsError error = file.read_some(m_ring.data() + slot * m_block_size, m_block_size, count);
        {
            std::lock_guard lock(m_mutex);
            m_slots[slot] = { count, error };
            ++m_read;
        }
        m_filled.notify_one();
        if (error != 0 || count == 0)
            return;
    }
}

ReadAhead::Block ReadAhead::next()
{
    std::unique_lock lock(m_mutex);
    // Once the final block is taken the thread has returned, so another wait would not end.
    if (!m_final_taken) {
        if (m_taken > m_released) {
            ++m_released;
            m_freed.notify_one();
        }
        m_filled.wait(lock, [this] { return m_read > m_taken; });
        ++m_taken;
    }
    std::size_t slot = static_cast<std::size_t>((m_taken - 1) % ring_blocks);
    Slot const& filled = m_slots[slot];
    m_final_taken = filled.error != 0 || filled.count == 0;
    return { m_ring.data() + slot * m_block_size, filled.count, filled.error };
}

void ReadAhead::stop()
{
    if (!m_reader.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_freed.notify_one();
    m_reader.join();
}

}

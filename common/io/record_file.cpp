/*
 * Reads and writes fixed-size records at the byte offset m_position, either directly or through
 * two optional blocks, one of bytes read ahead and one of records waiting to be written. read()
 * and next_image() fill the first from the current position. write(), or place_for_write()
 * followed by wrote_in_place(), fills the second, which flush() puts at m_pending_start. The
 * file's size is asked for once in open() and after that grows only with writes, so count() and
 * at_end() include records still waiting.
 */
#include "common/io/record_file.h"

#include <algorithm>
#include <cstring>

namespace common {

Status RecordStore::open(std::string const& name)
{
    (void)close();
    m_position = 0;
    m_file_size = 0;
    m_records_written = 0;
    m_created = false;
    if (auto os_error = m_file.open(name, platform::OpenMode::read_positioned))
        return from_os(os_error, name);
    if (auto os_error = m_file.size(m_file_size))
        return from_os(os_error);
    return success();
}

Status RecordStore::create(std::string const& name)
{
    (void)close();
    m_position = 0;
    m_file_size = 0;
    m_records_written = 0;
    m_created = true;
    if (auto os_error = m_file.open(name, platform::OpenMode::create_positioned))
        return from_os_creating(os_error);
    return success();
}

Status RecordStore::seek(std::int64_t record_number)
{
    if (!m_file.is_open())
        return failure(error::file_not_open);
    if (record_number < 0)
        return failure(error::range);
    // With 100-byte records, record 3 lies at byte 300. Nothing is written out here:
    // place_for_write() notices the jump when the next record comes.
    m_position = static_cast<std::uint64_t>(record_number) * m_record_size;
    return success();
}

void RecordStore::read_ahead(std::size_t records)
{
    m_block.resize(records * m_record_size);
    m_block_start = 0;
    m_block_fill = 0;
}

Status RecordStore::read(unsigned char* image, std::size_t& got)
{
    got = 0;
    if (!m_file.is_open())
        return failure(error::file_not_open);
    if (m_created)
        return failure(error::not_open_for_input);
    bool from_block = !m_block.empty();
    if (from_block) {
        // The record must lie whole in the block. With 100-byte records and 450 bytes held from 0,
        // position 300 is served from the block, while position 400 starts a new block there.
        bool inside = m_position >= m_block_start && m_position + m_record_size <= m_block_start + m_block_fill;
        if (!inside) {
            m_block_start = m_position;
            m_block_fill = 0;
            // A block that cannot be read whole may hold a bad place past this record:
            // the record is read by itself, so that the failure, if any, is met at the
            // record a read of each record by itself meets it.
            if (m_file.read_at(m_position, m_block.data(), m_block.size(), m_block_fill) != 0) {
                m_block_fill = 0;
                from_block = false;
            }
        }
    }
    if (from_block) {
        // At the end of the file the block may hold less than a record.
        std::size_t offset = static_cast<std::size_t>(m_position - m_block_start);
        // After a refill the offset is 0, so a block that got only 40 bytes at the end of the file
        // gives 40 here, and the short read is reported below.
        got = std::min(m_record_size, m_block_fill - std::min(offset, m_block_fill));
        std::memcpy(image, m_block.data() + offset, got);
    } else if (auto os_error = m_file.read_at(m_position, image, m_record_size, got)) {
        return from_os(os_error);
    }
    m_position += got;
    if (got < m_record_size)
        return failure(error::disk_read);
    return success();
}

// Call this before the first write or after flush(): records still kept are dropped, not written.
void RecordStore::write_behind(std::size_t records)
{
    m_pending.resize(records * m_record_size);
    m_pending_fill = 0;
}

Status RecordStore::flush()
{
    if (m_pending_fill == 0)
        return success();
    std::size_t written = 0;
    auto os_error = m_file.write_at(m_pending_start, m_pending.data(), m_pending_fill, written);
    // Only whole records count: with 100-byte records, 250 bytes written add 2. The count is taken
    // before the error is returned, so it holds after a partial write too.
    m_records_written += static_cast<std::int64_t>(written / m_record_size);
    // Emptied also when the write failed, so close() does not send the same bytes again.
    m_pending_fill = 0;
    return from_os(os_error);
}

Status RecordStore::next_image(unsigned char const*& image)
{
    image = take_from_block();
    if (image || m_block.empty() || !m_file.is_open() || m_created)
        return success();
    m_block_start = m_position;
    m_block_fill = 0;
    // A block that cannot be read whole leaves the record to read(), which reads it by
    // itself and meets the failure, if any, at the record where it lies.
    if (m_file.read_at(m_position, m_block.data(), m_block.size(), m_block_fill) != 0) {
        m_block_fill = 0;
        return success();
    }
    // Still null when the new block holds less than a record. The position has not moved, so
    // read() starts at the same byte and gives the fragment.
    image = take_from_block();
    return success();
}

Status RecordStore::read_from(std::int64_t record_number, unsigned char* bytes, std::size_t size, std::size_t& got)
{
    got = 0;
    if (!m_file.is_open())
        return failure(error::file_not_open);
    if (m_created)
        return failure(error::not_open_for_input);
    if (record_number < 0)
        return failure(error::range);
    auto offset = static_cast<std::uint64_t>(record_number) * m_record_size;
    // Goes straight to the file, past the block read ahead, so a front-to-back read can go on from
    // its block afterwards.
    return from_os(m_file.read_at(offset, bytes, size, got));
}

Status RecordStore::place_for_write(unsigned char*& place)
{
    place = nullptr;
    if (!m_file.is_open())
        return failure(error::file_not_open);
    if (m_pending.empty())
        return success();
    m_block_fill = 0; // what was read ahead may be stale now
    // A write elsewhere than right after the kept records starts a block of its own.
    if (m_pending_fill > 0 && m_position != m_pending_start + m_pending_fill)
        if (Status status = flush(); status.failed())
            return status;
    if (m_pending_fill == 0)
        m_pending_start = m_position;
    // There is room for a whole record here, because wrote_in_place() flushes as soon as the block
    // is full. With 300 bytes kept from 0, a record at 300 joins them, while one at 500 has them
    // flushed and starts a block at 500.
    place = m_pending.data() + m_pending_fill;
    return success();
}

// Call this only after place_for_write() gave a place and the image was put there; it takes the
// bytes at that place as they are.
Status RecordStore::wrote_in_place()
{
    m_pending_fill += m_record_size;
    m_position += m_record_size;
    m_file_size = std::max(m_file_size, m_position);
    // Testing for equality is enough: the block's size is a whole number of records and the fill
    // grows by one record at a time.
    return m_pending_fill == m_pending.size() ? flush() : success();
}

Status RecordStore::write(unsigned char const* image)
{
    unsigned char* place = nullptr;
    if (Status status = place_for_write(place); status.failed())
        return status;
    if (place) {
        std::memcpy(place, image, m_record_size);
        return wrote_in_place();
    }
    m_block_fill = 0; // what was read ahead may be stale now
    std::size_t written = 0;
    auto os_error = m_file.write_at(m_position, image, m_record_size, written);
    if (written == m_record_size)
        ++m_records_written;
    // On failure the position and the size stay as they were, so the next write goes to the same
    // place.
    if (os_error)
        return from_os(os_error);
    m_position += m_record_size;
    if (m_position > m_file_size)
        m_file_size = m_position;
    return success();
}

Status RecordStore::count(std::int64_t& records) const
{
    records = 0;
    if (!m_file.is_open())
        return failure(error::file_not_open);
    // The division drops a fragment: 250 bytes of 100-byte records count as 2, yet at_end() is
    // still false at position 200.
    records = static_cast<std::int64_t>(m_file_size / m_record_size);
    return success();
}

Status RecordStore::at_end(bool& result) const
{
    // Set before the check, so a loop that runs until the end also stops when no file is open.
    result = true;
    if (!m_file.is_open())
        return failure(error::file_not_open);
    result = m_position >= m_file_size;
    return success();
}

Status RecordStore::close()
{
    // Done even when no file is open; open() and create() rely on it so that no bytes of an
    // earlier file are served.
    m_block_fill = 0;
    if (!m_file.is_open())
        return success();
    // The file is closed even when the flush fails, and the flush's failure, which came first, is
    // the one reported.
    Status flushed = flush();
    Status closed = from_os(m_file.close());
    return flushed.failed() ? flushed : closed;
}

}

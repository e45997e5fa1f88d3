/*
 * Reads and writes fixed-size records at a byte position that seek sets and each transfer moves
 * on. Opening or creating closes the previous file and starts at position 0. The file size is held
 * in memory, taken at open and raised by writes, so count and at_end work without asking the file.
 */
#include "common/record_file.h"

namespace common {

Status RecordStore::open(std::string const& name)
{
    (void)close();
    m_name = name;
    m_position = 0;
    m_file_size = 0;
    if (auto os_error = m_file.open(name, platform::OpenMode::read_only))
        return from_os(os_error, Operation::open, name);
    if (auto os_error = m_file.size(m_file_size))
        return from_os(os_error, Operation::read, name);
    return success();
}

Status RecordStore::create(std::string const& name)
{
    (void)close();
    m_name = name;
    m_position = 0;
    m_file_size = 0;
    if (auto os_error = m_file.open(name, platform::OpenMode::create))
        return from_os(os_error, Operation::create, name);
    return success();
}

Status RecordStore::seek(std::int32_t record_number)
{
    if (!m_file.is_open())
        return failure(error::file_not_open);
    if (record_number < 0)
        return failure(error::range);
    // Record 0 is the first. The number is widened before multiplying, so offsets past 4 GB do not
    // overflow; a position beyond the end is accepted here.
    m_position = static_cast<std::uint64_t>(record_number) * m_record_size;
    return success();
}

Status RecordStore::read(unsigned char* image)
{
    if (!m_file.is_open())
        return failure(error::file_not_open);
    std::size_t got = 0;
    if (auto os_error = m_file.read_at(m_position, image, m_record_size, got))
        return from_os(os_error, Operation::read, m_name);
    // A short read still moves the position: with 128-byte records and 50 bytes left it advances
    // 50, then reports disk_read.
    m_position += got;
    if (got < m_record_size)
        return failure(error::disk_read);
    return success();
}

Status RecordStore::write(unsigned char const* image)
{
    if (!m_file.is_open())
        return failure(error::file_not_open);
    if (auto os_error = m_file.write_at(m_position, image, m_record_size))
        return from_os(os_error, Operation::write, m_name);
    m_position += m_record_size;
    // Overwriting an existing record leaves the size alone; only a write that ends past it raises
    // it.
    if (m_position > m_file_size)
        m_file_size = m_position;
    return success();
}

Status RecordStore::count(std::int32_t& records) const
{
    records = 0;
    if (!m_file.is_open())
        return failure(error::file_not_open);
    // The division drops a partial last record: 300 bytes of 128-byte records count as 2, though
    // at_end is still false at byte 256.
    records = static_cast<std::int32_t>(m_file_size / m_record_size);
    return success();
}

Status RecordStore::at_end(bool& result) const
{
    // Set before the check, so a loop that tests only the result stops when no file is open.
    result = true;
    if (!m_file.is_open())
        return failure(error::file_not_open);
    result = m_position >= m_file_size;
    return success();
}

Status RecordStore::close()
{
    // Closing with no file open succeeds, which lets open and create call this unconditionally.
    if (!m_file.is_open())
        return success();
    return from_os(m_file.close(), Operation::close, m_name);
}

}

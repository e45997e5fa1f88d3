#pragma once
// Headerless files of fixed-size records, addressed by record number from 0.
#include "common/formats/records.h"
#include "common/io/error_code.h"
#include "common/io/io_block.h"
#include "platform/file_handle.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace common {

// The operations of a record file on raw record images of a fixed size.
class RecordStore {
public:
    explicit RecordStore(std::size_t record_size)
        : m_record_size(record_size)
    {
    }

    // Inputs are opened for reading only; the position is record 0. A file whose size
    // does not count its records (a pipe, a terminal, a device such as /dev/zero) is
    // refused with code 5.
    Status open(std::string const& name);
    // Creates the file or empties an existing one, for writing only; the position is
    // record 0. An output that cannot seek is refused with code 5.
    Status create(std::string const& name);
    // Any record number from 0 is accepted, also at or past the end of the file.
    Status seek(std::int64_t record_number);
    // Fewer bytes than a record: code 100; the bytes that were there go to the start of
    // the image, the rest of it is untouched, and the position moves past them. A
    // created file is not read: code 104.
    Status read(unsigned char* image)
    {
        std::size_t got = 0;
        return read(image, got);
    }
    // The same, telling how many bytes went to the image, also when it fails.
    Status read(unsigned char* image, std::size_t& got);
    // The next record's image where it lies in the block read ahead, the position moved
    // past it; null when the block does not hold it whole, and read() must be used. A
    // file read front to back then copies each record once, from the block (goal:
    // recflip modes 3 and 4 within 1.3x their I/O floor, docs/performance.md; rows
    // recflip-3 and recflip-4 of `BENCH_ONLY="recflip-3 recflip-4" bash bench/run.sh`).
    unsigned char const* take_from_block()
    {
        if (m_position < m_block_start || m_position + m_record_size > m_block_start + m_block_fill)
            return nullptr;
        unsigned char const* image = m_block.data() + (m_position - m_block_start);
        m_position += m_record_size;
        return image;
    }
    // The same, the next block read first when the block does not hold the record: a
    // file read front to back with read_ahead gives every record's image where it lies,
    // to callers that need no decoded record (goal and rows as take_from_block's). Null,
    // and no failure, when the file holds no whole record there or is not read ahead:
    // read() then tells what there is.
    Status next_image(unsigned char const*& image);
    Status write(unsigned char const* image);
    // Up to size bytes from the start of a record on, for callers that keep blocks of a
    // file of their own; the position stays where it is. got tells how many there were.
    Status read_from(std::int64_t record_number, unsigned char* bytes, std::size_t size, std::size_t& got);
    // For a file written with write_behind: the place of the next record's image in the
    // kept block (the block written out first when the record does not follow it), null
    // when records are not kept. An image put there is written by wrote_in_place(), as
    // write() of the same image would, with no copy made first (goal: recflip modes 1
    // and 2 within 1.3x their I/O floor, docs/performance.md; rows recflip-1 and
    // recflip-2 of `BENCH_ONLY="recflip-1 recflip-2" bash bench/run.sh`).
    Status place_for_write(unsigned char*& place);
    Status wrote_in_place();
    Status count(std::int64_t& records) const;
    Status at_end(bool& result) const;
    Status close();

    // The file's length in bytes, a fragment after its last whole record included.
    std::uint64_t size_in_bytes() const { return m_file_size; }

    // For a file read front to back: later reads are served from blocks of this many
    // records, one system call a block, rather than one a record. Results are the same
    // as record by record. For recflip's modes 3 and 4 and the merger's index (rows
    // recflip-3 and recflip-4 of `bash bench/run.sh`, tagmerge and tagmerg8 of
    // `bash bench/tagmerge_bench.sh`).
    void read_ahead(std::size_t records);
    // For a file written front to back: records are kept and written out in blocks of
    // this many. A write then fails when a block does not fit, and records_written()
    // tells how many whole records reached the file, so the first record that did not
    // is known. close() writes out the last block. For recflip's modes 1 and 2 and the
    // merger's output (rows recflip-1 and recflip-2 of `bash bench/run.sh`, tagmerge and
    // tagmerg8 of `bash bench/tagmerge_bench.sh`).
    void write_behind(std::size_t records);
    Status flush();
    std::int64_t records_written() const { return m_records_written; }

private:
    platform::FileHandle m_file;
    std::size_t m_record_size;
    bool m_created { false };
    std::uint64_t m_position { 0 };
    std::uint64_t m_file_size { 0 };
    IoBlock m_block;
    std::uint64_t m_block_start { 0 };
    std::size_t m_block_fill { 0 };
    IoBlock m_pending;
    std::uint64_t m_pending_start { 0 };
    std::size_t m_pending_fill { 0 };
    std::int64_t m_records_written { 0 };
};

template<typename Record>
class RecordFile {
public:
    static constexpr std::size_t record_size = Record::size;

    Status open(std::string const& name) { return m_store.open(name); }
    Status create(std::string const& name) { return m_store.create(name); }
    Status seek(std::int64_t record_number) { return m_store.seek(record_number); }
    Status read(Record& record)
    {
        if (unsigned char const* image = m_store.take_from_block()) {
            record.decode(image);
            return success();
        }
        std::size_t got = 0;
        Status status = m_store.read(m_image.data(), got);
        if (got == Record::size) {
            record.decode(m_image.data());
            return status;
        }
        // A short read keeps what the record held past the bytes that were there. Only
        // then is the record's own image made (goal: recflip modes 3 and 4 within 1.3x
        // their I/O floor, docs/performance.md; rows recflip-3 and recflip-4 of
        // `bash bench/run.sh`).
        std::array<unsigned char, Record::size> held;
        record.encode(held.data());
        if (got > 0)
            std::memcpy(held.data(), m_image.data(), got);
        record.decode(held.data());
        return status;
    }
    Status write(Record const& record)
    {
        unsigned char* place = nullptr;
        if (Status status = m_store.place_for_write(place); status.failed())
            return status;
        if (place) {
            record.encode(place);
            return m_store.wrote_in_place();
        }
        record.encode(m_image.data());
        return m_store.write(m_image.data());
    }
    Status count(std::int64_t& records) const { return m_store.count(records); }
    Status at_end(bool& result) const { return m_store.at_end(result); }
    Status close() { return m_store.close(); }
    std::uint64_t size_in_bytes() const { return m_store.size_in_bytes(); }
    void read_ahead(std::size_t records) { m_store.read_ahead(records); }
    Status next_image(unsigned char const*& image) { return m_store.next_image(image); }
    Status read_from(std::int64_t record_number, unsigned char* bytes, std::size_t size, std::size_t& got)
    {
        return m_store.read_from(record_number, bytes, size, got);
    }
    void write_behind(std::size_t records) { m_store.write_behind(records); }
    Status flush() { return m_store.flush(); }
    std::int64_t records_written() const { return m_store.records_written(); }

private:
    RecordStore m_store { Record::size };
    std::array<unsigned char, Record::size> m_image {};
};

}

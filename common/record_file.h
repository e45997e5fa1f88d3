#pragma once
// Headerless files of fixed-size records, addressed by record number from 0.
#include "common/error_code.h"
#include "common/records.h"
#include "platform/file_handle.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace common {

// The operations of a record file on raw record images of a fixed size.
class RecordStore {
public:
    explicit RecordStore(std::size_t record_size)
        : m_record_size(record_size)
    {
    }

    // Inputs are opened for reading only; the position is record 0.
    Status open(std::string const& name);
    // Creates the file or empties an existing one; the position is record 0.
    Status create(std::string const& name);
    // Any record number from 0 is accepted, also at or past the end of the file.
    Status seek(std::int32_t record_number);
    // Fewer bytes than a record: code 100; the bytes that were there go to the start of
    // the image, the rest of it is untouched, and the position moves past them.
    Status read(unsigned char* image);
    Status write(unsigned char const* image);
    Status count(std::int32_t& records) const;
    Status at_end(bool& result) const;
    Status close();

    bool is_open() const { return m_file.is_open(); }
    std::string const& name() const { return m_name; }

private:
    platform::FileHandle m_file;
    std::string m_name;
    std::size_t m_record_size;
    std::uint64_t m_position { 0 };
    std::uint64_t m_file_size { 0 };
};

template<typename Record>
class RecordFile {
public:
    static constexpr std::size_t record_size = Record::size;

    Status open(std::string const& name) { return m_store.open(name); }
    Status create(std::string const& name) { return m_store.create(name); }
    Status seek(std::int32_t record_number) { return m_store.seek(record_number); }
    Status read(Record& record)
    {
        // The record's own image first, so that a short read keeps what it held.
        record.encode(m_image.data());
        Status status = m_store.read(m_image.data());
        record.decode(m_image.data());
        return status;
    }
    Status write(Record const& record)
    {
        record.encode(m_image.data());
        return m_store.write(m_image.data());
    }
    Status count(std::int32_t& records) const { return m_store.count(records); }
    Status at_end(bool& result) const { return m_store.at_end(result); }
    Status close() { return m_store.close(); }
    bool is_open() const { return m_store.is_open(); }
    std::string const& name() const { return m_store.name(); }

private:
    RecordStore m_store { Record::size };
    std::array<unsigned char, Record::size> m_image {};
};

}

#pragma once
// A file handle that closes itself. Results carry the host's error number so callers can
// turn them into the system's error codes and into readable causes.
#include "platform/host_error.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

enum class OpenMode {
    // Inputs: a read-only file is read normally, and so is a pipe or a terminal.
    read_only,
    // An input read at byte positions: only a regular file or a block device.
    read_positioned,
    // Create, or empty an existing file, for writing only, as the shell's > opens it: a
    // FIFO waits for its reader, and a file that may be written but not read is taken.
    create,
    // The same for an output written at byte positions, which must be able to seek. A
    // FIFO is refused before it is opened, so that nothing waits for a reader.
    create_positioned,
};

class FileHandle {
public:
    FileHandle() = default;
    ~FileHandle();
    FileHandle(FileHandle&& other) noexcept;
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(FileHandle const&) = delete;
    FileHandle& operator=(FileHandle const&) = delete;

    [[nodiscard]] OsError open(std::string const& name, OpenMode mode);
    // Standard input (0) or output (1); never closed by this object.
    void adopt_standard(int descriptor);

    bool is_open() const { return m_handle >= 0; }
    // 0 when a read may be asked of it; a closed standard stream, or one open for
    // writing only, gives EBADF. Reads nothing, so a terminal is not waited for.
    [[nodiscard]] OsError check_readable() const;
    bool is_console() const;
    // True for a file of a file system, whose reads return at once and take nothing that
    // another reader of it would miss; false for a pipe, a terminal or a device.
    bool is_regular_file() const;

    // Reads up to size bytes at the current position; sets count (0 at end of data).
    [[nodiscard]] OsError read_some(void* buffer, std::size_t size, std::size_t& count);
    // Reads up to size bytes at a byte offset; a short count means the data ended.
    [[nodiscard]] OsError read_at(std::uint64_t offset, void* buffer, std::size_t size, std::size_t& count);
    // Writes all bytes or fails; a device that takes only part gives ENOSPC.
    [[nodiscard]] OsError write_all(void const* buffer, std::size_t size);
    // Writes at a byte offset, telling how many bytes reached the file, also when it fails.
    [[nodiscard]] OsError write_at(std::uint64_t offset, void const* buffer, std::size_t size, std::size_t& written);
    [[nodiscard]] OsError size(std::uint64_t& bytes) const;
    // Moves the position back by that many bytes, so that they are read again; a pipe
    // or a terminal cannot (ESPIPE).
    [[nodiscard]] OsError step_back(std::uint64_t bytes);
    [[nodiscard]] OsError close();

private:
    // The host's descriptor or handle; -1 when none is open.
    std::intptr_t m_handle { -1 };
    bool m_owned { false };
};

// True when the directory part of the name (everything before the last '/') is missing.
bool directory_missing(std::string const& name);

// Writes bytes straight to a standard stream (1 or 2), retrying partial writes.
OsError write_standard(int descriptor, std::string_view bytes);

}

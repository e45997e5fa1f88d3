#pragma once
// A file descriptor that closes itself. Results carry the host's errno so callers can
// turn them into the system's error codes and into readable causes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// 0 on success, otherwise the host's error number.
using OsError = int;

enum class OpenMode {
    read_only,  // inputs: a read-only file is read normally
    read_write, // an existing file, both directions
    create,     // create, or empty an existing file; both directions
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

    bool is_open() const { return m_descriptor >= 0; }
    bool is_console() const;

    // Reads up to size bytes at the current position; sets count (0 at end of data).
    [[nodiscard]] OsError read_some(void* buffer, std::size_t size, std::size_t& count);
    // Reads up to size bytes at a byte offset; a short count means the data ended.
    [[nodiscard]] OsError read_at(std::uint64_t offset, void* buffer, std::size_t size, std::size_t& count);
    // Writes all bytes or fails; a device that takes only part gives ENOSPC.
    [[nodiscard]] OsError write_all(void const* buffer, std::size_t size);
    [[nodiscard]] OsError write_at(std::uint64_t offset, void const* buffer, std::size_t size);
    // The same, telling how many bytes reached the file, also when it fails.
    [[nodiscard]] OsError write_at(std::uint64_t offset, void const* buffer, std::size_t size, std::size_t& written);
    [[nodiscard]] OsError size(std::uint64_t& bytes) const;
    [[nodiscard]] OsError close();

private:
    int m_descriptor { -1 };
    bool m_owned { false };
};

// True when both names lead to the same file on disk (links followed). A name that
// does not exist names no file.
bool same_file(std::string const& first, std::string const& second);

// True when the directory part of the name (everything before the last '/') is missing.
bool directory_missing(std::string const& name);

// The host's text for an error number.
std::string_view error_text(OsError error);

bool standard_output_is_console();

// Writes bytes straight to a standard stream (1 or 2), retrying partial writes.
OsError write_standard(int descriptor, std::string_view bytes);

}

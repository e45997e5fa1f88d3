#include "platform/file_handle.h"
#include "platform/windows/win32_error.h"
#include "platform/windows/win32_path.h"

#include <algorithm>
#include <cerrno>
#include <windows.h>

namespace platform {

namespace {

    HANDLE as_handle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

    std::intptr_t from_handle(HANDLE handle)
    {
        // A process without the stream has a null handle in its place.
        if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
            return -1;
        return reinterpret_cast<std::intptr_t>(handle);
    }

    bool has_attribute(std::string const& name, DWORD attribute)
    {
        DWORD attributes = ::GetFileAttributesW(host_path(name).c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & attribute) != 0;
    }

    bool is_directory(std::string const& name) { return has_attribute(name, FILE_ATTRIBUTE_DIRECTORY); }

    OVERLAPPED at_offset(std::uint64_t offset)
    {
        OVERLAPPED position {};
        position.Offset = static_cast<DWORD>(offset);
        position.OffsetHigh = static_cast<DWORD>(offset >> 32);
        return position;
    }

    // What the opened file must be for the mode; 0 when it is fit. Only a file on disk
    // has a size and positions.
    OsError check_kind(HANDLE handle, OpenMode mode)
    {
        if (mode == OpenMode::read_only || mode == OpenMode::create)
            return 0;
        if (::GetFileType(handle) != FILE_TYPE_DISK)
            return not_a_regular_file;
        // Records are counted from the size, so a file whose size says nothing of its
        // bytes (a file of /proc that Wine shows) would read as no records at all.
        LARGE_INTEGER size {};
        if (mode != OpenMode::read_positioned || !::GetFileSizeEx(handle, &size) || size.QuadPart != 0)
            return 0;
        unsigned char byte = 0;
        DWORD got = 0;
        OVERLAPPED start = at_offset(0);
        if (!::ReadFile(handle, &byte, 1, &got, &start)) {
            DWORD error = ::GetLastError();
            return error == ERROR_HANDLE_EOF ? 0 : from_win32(error);
        }
        return got > 0 ? not_a_regular_file : 0;
    }

    // One call moves at most this much, as DWORD counts require.
    constexpr std::size_t largest_transfer = 1 << 30;

}

FileHandle::~FileHandle()
{
    if (m_owned && m_handle >= 0)
        ::CloseHandle(as_handle(m_handle));
}

FileHandle::FileHandle(FileHandle&& other) noexcept
    : m_handle(other.m_handle)
    , m_owned(other.m_owned)
{
    other.m_handle = -1;
    other.m_owned = false;
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept
{
    if (this != &other) {
        if (m_owned && m_handle >= 0)
            ::CloseHandle(as_handle(m_handle));
        m_handle = other.m_handle;
        m_owned = other.m_owned;
        other.m_handle = -1;
        other.m_owned = false;
    }
    return *this;
}

OsError FileHandle::open(std::string const& name, OpenMode mode)
{
    (void)close();
    bool reading = mode == OpenMode::read_only || mode == OpenMode::read_positioned;
    // Windows itself refuses to write over a file marked read-only; asked first, the
    // attribute is refused the same way where the file system would let an
    // administrator's program through (as Wine lets root's).
    if (!reading && has_attribute(name, FILE_ATTRIBUTE_READONLY) && !is_directory(name))
        return EACCES;
    // The name goes to Windows as it came, byte for byte (host_path). Other programs may
    // read and write the file meanwhile, as on POSIX.
    HANDLE handle = ::CreateFileW(host_path(name).c_str(), reading ? GENERIC_READ : GENERIC_WRITE,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, reading ? OPEN_EXISTING : CREATE_ALWAYS,
        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        OsError error = last_error();
        // A directory is refused as access denied; say what it is, as on POSIX.
        if (error == EACCES && is_directory(name))
            return EISDIR;
        return error;
    }
    if (OsError error = check_kind(handle, mode)) {
        ::CloseHandle(handle);
        return error;
    }
    m_handle = from_handle(handle);
    m_owned = true;
    return 0;
}

void FileHandle::adopt_standard(int descriptor)
{
    (void)close();
    DWORD which = descriptor == 0 ? STD_INPUT_HANDLE : descriptor == 1 ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE;
    m_handle = from_handle(::GetStdHandle(which));
    m_owned = false;
}

// A read of no bytes tells without taking any: it fails on what Wine gives for a closed
// standard input (a handle that reads nothing). A console is never asked, since it
// would wait for a key.
OsError FileHandle::check_readable() const
{
    if (m_handle < 0)
        return EBADF;
    if (is_console())
        return 0;
    char none = 0;
    DWORD got = 0;
    if (::ReadFile(as_handle(m_handle), &none, 0, &got, nullptr))
        return 0;
    DWORD error = ::GetLastError();
    return error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF ? 0 : EBADF;
}

bool FileHandle::is_console() const
{
    DWORD mode = 0;
    return m_handle >= 0 && ::GetConsoleMode(as_handle(m_handle), &mode) != 0;
}

bool FileHandle::is_regular_file() const
{
    return m_handle >= 0 && ::GetFileType(as_handle(m_handle)) == FILE_TYPE_DISK;
}

OsError FileHandle::read_some(void* buffer, std::size_t size, std::size_t& count)
{
    count = 0;
    if (m_handle < 0)
        return EBADF;
    DWORD got = 0;
    if (!::ReadFile(as_handle(m_handle), buffer, static_cast<DWORD>(std::min(size, largest_transfer)), &got, nullptr)) {
        DWORD error = ::GetLastError();
        // The writer of a pipe has closed it: the data has ended.
        if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF)
            return 0;
        return from_win32(error);
    }
    count = got;
    return 0;
}

OsError FileHandle::read_at(std::uint64_t offset, void* buffer, std::size_t size, std::size_t& count)
{
    count = 0;
    if (m_handle < 0)
        return EBADF;
    auto* bytes = static_cast<unsigned char*>(buffer);
    while (count < size) {
        OVERLAPPED position = at_offset(offset + count);
        DWORD got = 0;
        if (!::ReadFile(as_handle(m_handle), bytes + count, static_cast<DWORD>(std::min(size - count, largest_transfer)),
                &got, &position)) {
            DWORD error = ::GetLastError();
            if (error == ERROR_HANDLE_EOF)
                break;
            return from_win32(error);
        }
        if (got == 0)
            break;
        count += got;
    }
    return 0;
}

OsError FileHandle::write_all(void const* buffer, std::size_t size)
{
    if (m_handle < 0)
        return EBADF;
    auto const* bytes = static_cast<unsigned char const*>(buffer);
    while (size > 0) {
        DWORD put = 0;
        if (!::WriteFile(as_handle(m_handle), bytes, static_cast<DWORD>(std::min(size, largest_transfer)), &put, nullptr))
            return last_error();
        if (put == 0)
            return ENOSPC;
        bytes += put;
        size -= put;
    }
    return 0;
}

OsError FileHandle::write_at(std::uint64_t offset, void const* buffer, std::size_t size, std::size_t& written)
{
    written = 0;
    if (m_handle < 0)
        return EBADF;
    auto const* bytes = static_cast<unsigned char const*>(buffer);
    while (written < size) {
        OVERLAPPED position = at_offset(offset + written);
        DWORD put = 0;
        if (!::WriteFile(as_handle(m_handle), bytes + written,
                static_cast<DWORD>(std::min(size - written, largest_transfer)), &put, &position))
            return last_error();
        if (put == 0)
            return ENOSPC;
        written += put;
    }
    return 0;
}

OsError FileHandle::step_back(std::uint64_t bytes)
{
    if (m_handle < 0)
        return EBADF;
    if (::GetFileType(as_handle(m_handle)) != FILE_TYPE_DISK)
        return ESPIPE;
    LARGE_INTEGER move {};
    move.QuadPart = -static_cast<LONGLONG>(bytes);
    return ::SetFilePointerEx(as_handle(m_handle), move, nullptr, FILE_CURRENT) ? 0 : last_error();
}

OsError FileHandle::size(std::uint64_t& bytes) const
{
    bytes = 0;
    if (m_handle < 0)
        return EBADF;
    LARGE_INTEGER file_size {};
    if (!::GetFileSizeEx(as_handle(m_handle), &file_size))
        return last_error();
    bytes = static_cast<std::uint64_t>(file_size.QuadPart);
    return 0;
}

OsError FileHandle::close()
{
    if (m_handle < 0)
        return 0;
    HANDLE handle = as_handle(m_handle);
    bool owned = m_owned;
    m_handle = -1;
    m_owned = false;
    if (owned && !::CloseHandle(handle))
        return last_error();
    return 0;
}

bool directory_missing(std::string const& name)
{
    auto separator = name.find_last_of("/\\:");
    if (separator == std::string::npos)
        return false;
    // "C:" and "C:\" name the drive itself; "\" the root of the current drive.
    std::string directory = name.substr(0, separator + 1);
    if (directory.size() > 1 && (directory.back() == '/' || directory.back() == '\\') && directory[directory.size() - 2] != ':')
        directory.pop_back();
    return !is_directory(directory);
}

OsError write_standard(int descriptor, std::string_view bytes)
{
    FileHandle handle;
    handle.adopt_standard(descriptor);
    return handle.write_all(bytes.data(), bytes.size());
}

}

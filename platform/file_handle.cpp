/*
 * Holds one POSIX descriptor per object and turns interrupted or partial system calls into
 * operations that finish or return an errno value, with 0 for success. Opening or adopting first
 * closes what is held, then sets the descriptor and the mark that says whether it is owned; reads
 * and writes use that descriptor and give EBADF when it is -1. The free functions at the end look
 * at paths and standard streams without a lasting handle.
 */
#include "platform/file_handle.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

FileHandle::~FileHandle()
{
    if (m_owned && m_descriptor >= 0)
        ::close(m_descriptor);
}

// The source is emptied, or two destructors would close the same number, which by then may belong
// to another file.
FileHandle::FileHandle(FileHandle&& other) noexcept
    : m_descriptor(other.m_descriptor)
    , m_owned(other.m_owned)
{
    other.m_descriptor = -1;
    other.m_owned = false;
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept
{
    // Moving an object onto itself would otherwise close the descriptor it is to keep.
    if (this != &other) {
        if (m_owned && m_descriptor >= 0)
            ::close(m_descriptor);
        m_descriptor = other.m_descriptor;
        m_owned = other.m_owned;
        other.m_descriptor = -1;
        other.m_owned = false;
    }
    return *this;
}

OsError FileHandle::open(std::string const& name, OpenMode mode)
{
    (void)close();
    // O_CLOEXEC keeps the descriptor out of programs started later.
    int flags = O_CLOEXEC;
    switch (mode) {
    case OpenMode::read_only:
        flags |= O_RDONLY;
        break;
    case OpenMode::read_write:
        flags |= O_RDWR;
        break;
    case OpenMode::create:
        flags |= O_RDWR | O_CREAT | O_TRUNC;
        break;
    }
    int descriptor;
    do
        descriptor = ::open(name.c_str(), flags, 0666);
    while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0)
        return errno;
    // The writing modes need no such check: open() itself refuses a directory there with EISDIR.
    if (mode == OpenMode::read_only) {
        // Reading a directory fails only at the first read; refuse it here, as the old
        // system refused to open one.
        struct stat status { };
        if (::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
            ::close(descriptor);
            return EISDIR;
        }
    }
    m_descriptor = descriptor;
    m_owned = true;
    return 0;
}

void FileHandle::adopt_standard(int descriptor)
{
    (void)close();
    m_descriptor = descriptor;
    // Not owned, so close() and the destructor forget the number but leave the stream open.
    m_owned = false;
}

bool FileHandle::is_console() const { return m_descriptor >= 0 && ::isatty(m_descriptor) == 1; }

// Makes one successful read, so a count below size does not mean the data ended; only 0 does.
OsError FileHandle::read_some(void* buffer, std::size_t size, std::size_t& count)
{
    count = 0;
    if (m_descriptor < 0)
        return EBADF;
    for (;;) {
        ssize_t got = ::read(m_descriptor, buffer, size);
        if (got >= 0) {
            count = static_cast<std::size_t>(got);
            return 0;
        }
        if (errno != EINTR)
            return errno;
    }
}

// Uses pread, which leaves the file position alone. If 300 of 512 bytes arrive, the next call asks
// for 212 at offset + 300; after a failure count still tells what was read.
OsError FileHandle::read_at(std::uint64_t offset, void* buffer, std::size_t size, std::size_t& count)
{
    count = 0;
    if (m_descriptor < 0)
        return EBADF;
    auto* bytes = static_cast<unsigned char*>(buffer);
    while (count < size) {
        ssize_t got = ::pread(m_descriptor, bytes + count, size - count, static_cast<off_t>(offset + count));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (got == 0)
            break;
        count += static_cast<std::size_t>(got);
    }
    return 0;
}

OsError FileHandle::write_all(void const* buffer, std::size_t size)
{
    if (m_descriptor < 0)
        return EBADF;
    auto const* bytes = static_cast<unsigned char const*>(buffer);
    while (size > 0) {
        ssize_t put = ::write(m_descriptor, bytes, size);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // A write that takes nothing would otherwise repeat forever.
        if (put == 0)
            return ENOSPC;
        bytes += put;
        size -= static_cast<std::size_t>(put);
    }
    return 0;
}

OsError FileHandle::write_at(std::uint64_t offset, void const* buffer, std::size_t size)
{
    std::size_t written = 0;
    return write_at(offset, buffer, size, written);
}

OsError FileHandle::write_at(std::uint64_t offset, void const* buffer, std::size_t size, std::size_t& written)
{
    written = 0;
    if (m_descriptor < 0)
        return EBADF;
    auto const* bytes = static_cast<unsigned char const*>(buffer);
    while (written < size) {
        ssize_t put = ::pwrite(m_descriptor, bytes + written, size - written, static_cast<off_t>(offset + written));
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (put == 0)
            return ENOSPC;
        written += static_cast<std::size_t>(put);
    }
    return 0;
}

OsError FileHandle::size(std::uint64_t& bytes) const
{
    bytes = 0;
    if (m_descriptor < 0)
        return EBADF;
    struct stat status { };
    if (::fstat(m_descriptor, &status) != 0)
        return errno;
    bytes = static_cast<std::uint64_t>(status.st_size);
    return 0;
}

OsError FileHandle::close()
{
    if (m_descriptor < 0)
        return 0;
    // The state is cleared first, so a failed close is not tried again on a number that may have
    // been reused. EINTR counts as closed, since Linux has released the descriptor by then.
    int descriptor = m_descriptor;
    bool owned = m_owned;
    m_descriptor = -1;
    m_owned = false;
    if (owned && ::close(descriptor) != 0 && errno != EINTR)
        return errno;
    return 0;
}

bool same_file(std::string const& first, std::string const& second)
{
    struct stat a { }, b { };
    if (::stat(first.c_str(), &a) != 0 || ::stat(second.c_str(), &b) != 0)
        return false;
    // An inode number is unique only within its device, so both must match.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool directory_missing(std::string const& name)
{
    auto slash = name.rfind('/');
    if (slash == std::string::npos)
        return false;
    // "a/b.txt" gives "a" and "/b.txt" gives "/"; a bare "b.txt" has returned false above.
    std::string directory = slash == 0 ? std::string("/") : name.substr(0, slash);
    struct stat status { };
    return ::stat(directory.c_str(), &status) != 0 || !S_ISDIR(status.st_mode);
}

std::string_view error_text(OsError error) { return std::strerror(error); }

bool standard_output_is_console() { return ::isatty(1) == 1; }

OsError write_standard(int descriptor, std::string_view bytes)
{
    FileHandle handle;
    // Adopting keeps the handle's destructor from closing the caller's stream.
    handle.adopt_standard(descriptor);
    return handle.write_all(bytes.data(), bytes.size());
}

}

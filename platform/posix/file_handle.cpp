/*
 * Holds a descriptor that the object either owns, after open, or borrows, after adopt_standard; a
 * negative m_handle means there is none, and m_owned decides whether it is ever closed. Both calls
 * let go of the earlier descriptor first, even if open then fails. Reads and writes on an empty
 * handle return EBADF and repeat a system call that a signal interrupted. read_at and write_at
 * leave the descriptor's position alone, while read_some, write_all and step_back work from it.
 */
#include "platform/file_handle.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

FileHandle::~FileHandle()
{
    if (m_owned && m_handle >= 0)
        ::close(m_handle);
}

FileHandle::FileHandle(FileHandle&& other) noexcept
    : m_handle(other.m_handle)
    , m_owned(other.m_owned)
{
    // The source is emptied, or its destructor would close the descriptor that now belongs to this
    // object.
    other.m_handle = -1;
    other.m_owned = false;
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept
{
    if (this != &other) {
        if (m_owned && m_handle >= 0)
            ::close(m_handle);
        m_handle = other.m_handle;
        m_owned = other.m_owned;
        other.m_handle = -1;
        other.m_owned = false;
    }
    return *this;
}

namespace {

    bool is_stream_only(struct stat const& status) { return S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode); }

    // What the opened file must be for the mode; 0 when it is fit.
    OsError check_kind(int descriptor, OpenMode mode)
    {
        if (mode == OpenMode::create)
            return 0;
        // A move by 0 changes nothing but fails where there is no position, as on a pipe.
        if (mode == OpenMode::create_positioned)
            return ::lseek(descriptor, 0, SEEK_CUR) < 0 ? not_a_regular_file : 0;
        struct stat status { };
        if (::fstat(descriptor, &status) != 0)
            return errno;
        // Reading a directory fails only at the first read; refuse it here, as the old
        // system refused to open one.
        if (S_ISDIR(status.st_mode))
            return EISDIR;
        if (mode == OpenMode::read_positioned && !S_ISREG(status.st_mode) && !S_ISBLK(status.st_mode))
            return not_a_regular_file;
        // Records are counted from the size, so one the system does not give would read
        // as no records at all; so would a file of size 0 whose reads fail, with no
        // failure ever reported.
        if (mode == OpenMode::read_positioned && S_ISREG(status.st_mode) && status.st_size == 0) {
            unsigned char byte = 0;
            ssize_t got;
            do
                got = ::pread(descriptor, &byte, 1, 0);
            while (got < 0 && errno == EINTR);
            if (got < 0)
                return errno;
            if (got > 0)
                return not_a_regular_file;
        }
        return 0;
    }

}

OsError FileHandle::open(std::string const& name, OpenMode mode)
{
    (void)close();
    int flags = O_CLOEXEC;
    switch (mode) {
    case OpenMode::read_only:
        flags |= O_RDONLY;
        break;
    case OpenMode::read_positioned:
        // A FIFO, refused below, would otherwise hold the open until a writer came.
        flags |= O_RDONLY | O_NONBLOCK;
        break;
    case OpenMode::create:
    case OpenMode::create_positioned:
        flags |= O_WRONLY | O_CREAT | O_TRUNC;
        break;
    }
    // Opening a FIFO for writing would wait for a reader, so it is refused before the open. A
    // failed stat is passed over: the file may not exist yet, and open reports what it cannot do.
    if (mode == OpenMode::create_positioned) {
        struct stat status { };
        if (::stat(name.c_str(), &status) == 0 && is_stream_only(status))
            return not_a_regular_file;
    }
    int descriptor;
    do
        descriptor = ::open(name.c_str(), flags, 0666);
    while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0)
        return errno;
    if (OsError error = check_kind(descriptor, mode)) {
        ::close(descriptor);
        return error;
    }
    // Non-blocking mode was wanted for the open alone; left on, a later read could fail with
    // EAGAIN. O_CLOEXEC is masked out too, since F_SETFL takes status flags and that one belongs
    // to the descriptor.
    if ((flags & O_NONBLOCK) != 0 && ::fcntl(descriptor, F_SETFL, flags & ~(O_NONBLOCK | O_CLOEXEC)) != 0) {
        OsError error = errno;
        ::close(descriptor);
        return error;
    }
    m_handle = descriptor;
    m_owned = true;
    return 0;
}

void FileHandle::adopt_standard(int descriptor)
{
    (void)close();
    m_handle = descriptor;
    m_owned = false;
}

OsError FileHandle::check_readable() const
{
    if (m_handle < 0)
        return EBADF;
    int flags = ::fcntl(static_cast<int>(m_handle), F_GETFL);
    if (flags < 0)
        return errno;
    // The access mode is a field of values, not separate bits, so it is masked and compared;
    // O_RDWR passes.
    return (flags & O_ACCMODE) == O_WRONLY ? EBADF : 0;
}

bool FileHandle::is_console() const { return m_handle >= 0 && ::isatty(m_handle) == 1; }

bool FileHandle::is_regular_file() const
{
    struct stat status { };
    return m_handle >= 0 && ::fstat(static_cast<int>(m_handle), &status) == 0 && S_ISREG(status.st_mode);
}

// Makes one successful read at most, so fewer bytes than asked may come while more will follow;
// for a size above 0, the end of the data is a return of 0 with count 0.
OsError FileHandle::read_some(void* buffer, std::size_t size, std::size_t& count)
{
    count = 0;
    if (m_handle < 0)
        return EBADF;
    for (;;) {
        ssize_t got = ::read(m_handle, buffer, size);
        if (got >= 0) {
            count = static_cast<std::size_t>(got);
            return 0;
        }
        if (errno != EINTR)
            return errno;
    }
}

// Goes on until the buffer is full or the file ends, so a short count with 0 returned means the
// end: 100 bytes asked at offset 50 of a 120-byte file give 70, then 0, and count is 70. After an
// error count still holds what was read before it.
OsError FileHandle::read_at(std::uint64_t offset, void* buffer, std::size_t size, std::size_t& count)
{
    count = 0;
    if (m_handle < 0)
        return EBADF;
    auto* bytes = static_cast<unsigned char*>(buffer);
    while (count < size) {
        ssize_t got = ::pread(m_handle, bytes + count, size - count, static_cast<off_t>(offset + count));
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
    if (m_handle < 0)
        return EBADF;
    auto const* bytes = static_cast<unsigned char const*>(buffer);
    while (size > 0) {
        ssize_t put = ::write(m_handle, bytes, size);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // Taken as a full device; going round again with nothing written could loop without end.
        if (put == 0)
            return ENOSPC;
        bytes += put;
        size -= static_cast<std::size_t>(put);
    }
    return 0;
}

// On failure written still tells how many bytes went out before it, counted from offset.
OsError FileHandle::write_at(std::uint64_t offset, void const* buffer, std::size_t size, std::size_t& written)
{
    written = 0;
    if (m_handle < 0)
        return EBADF;
    auto const* bytes = static_cast<unsigned char const*>(buffer);
    while (written < size) {
        ssize_t put = ::pwrite(m_handle, bytes + written, size - written, static_cast<off_t>(offset + written));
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

OsError FileHandle::step_back(std::uint64_t bytes)
{
    if (m_handle < 0)
        return EBADF;
    return ::lseek(static_cast<int>(m_handle), -static_cast<off_t>(bytes), SEEK_CUR) < 0 ? errno : 0;
}

OsError FileHandle::size(std::uint64_t& bytes) const
{
    bytes = 0;
    if (m_handle < 0)
        return EBADF;
    struct stat status { };
    if (::fstat(m_handle, &status) != 0)
        return errno;
    if (S_ISBLK(status.st_mode)) {
        // A block device tells its size only by where it ends.
        off_t end = ::lseek(m_handle, 0, SEEK_END);
        if (end < 0)
            return errno;
        bytes = static_cast<std::uint64_t>(end);
        return 0;
    }
    bytes = static_cast<std::uint64_t>(status.st_size);
    return 0;
}

OsError FileHandle::close()
{
    if (m_handle < 0)
        return 0;
    // The fields are emptied before the call, so even after a failure the destructor makes no
    // second close, which could hit a number reused by another open. EINTR counts as closed, as
    // Linux has by then released the descriptor.
    int descriptor = m_handle;
    bool owned = m_owned;
    m_handle = -1;
    m_owned = false;
    if (owned && ::close(descriptor) != 0 && errno != EINTR)
        return errno;
    return 0;
}

bool directory_missing(std::string const& name)
{
    auto slash = name.rfind('/');
    if (slash == std::string::npos)
        return false;
    // "out/a.txt" asks for "out", and "/a.txt" for "/", where cutting at the slash would leave an
    // empty name.
    std::string directory = slash == 0 ? std::string("/") : name.substr(0, slash);
    struct stat status { };
    return ::stat(directory.c_str(), &status) != 0 || !S_ISDIR(status.st_mode);
}

OsError write_standard(int descriptor, std::string_view bytes)
{
    FileHandle handle;
    handle.adopt_standard(descriptor);
    return handle.write_all(bytes.data(), bytes.size());
}

}

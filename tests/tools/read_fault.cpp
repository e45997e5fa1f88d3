// A library for LD_PRELOAD that makes reads of one file fail as a bad sector would:
// with SUITE_READ_FAULT=NAME@OFFSET, every read of a file whose name ends in /NAME that
// would take the byte at OFFSET fails with EIO; the bytes before it read as usual. The
// merger's tests and its differential run (bench/tagmerge_differential.sh) use it for a
// read failure at a chosen record.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

struct Fault {
    std::string name;
    std::uint64_t offset { 0 };
    bool set { false };
};

Fault const& fault()
{
    static Fault const chosen = [] {
        Fault read;
        char const* text = std::getenv("SUITE_READ_FAULT");
        if (text == nullptr)
            return read;
        std::string_view setting(text);
        std::size_t at = setting.rfind('@');
        if (at == std::string_view::npos)
            return read;
        read.name.push_back('/');
        read.name.append(setting.substr(0, at));
        read.offset = std::strtoull(std::string(setting.substr(at + 1)).c_str(), nullptr, 10);
        read.set = true;
        return read;
    }();
    return chosen;
}

bool names_the_file(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    ssize_t length = ::readlink(link, target, sizeof target);
    if (length <= 0)
        return false;
    std::string_view path(target, static_cast<std::size_t>(length));
    return path.ends_with(fault().name);
}

// Whether a read of size bytes from offset takes the bad byte.
bool fails(int fd, std::uint64_t offset, std::size_t size)
{
    Fault const& bad = fault();
    return bad.set && size > 0 && offset <= bad.offset && bad.offset - offset < size && names_the_file(fd);
}

template<typename Function>
Function next(char const* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}

extern "C" {

ssize_t pread(int fd, void* buffer, std::size_t size, off_t offset)
{
    static auto const real = next<ssize_t (*)(int, void*, std::size_t, off_t)>("pread");
    if (fails(fd, static_cast<std::uint64_t>(offset), size)) {
        errno = EIO;
        return -1;
    }
    return real(fd, buffer, size, offset);
}

ssize_t pread64(int fd, void* buffer, std::size_t size, off_t offset)
{
    static auto const real = next<ssize_t (*)(int, void*, std::size_t, off_t)>("pread64");
    if (fails(fd, static_cast<std::uint64_t>(offset), size)) {
        errno = EIO;
        return -1;
    }
    return real(fd, buffer, size, offset);
}

ssize_t read(int fd, void* buffer, std::size_t size)
{
    static auto const real = next<ssize_t (*)(int, void*, std::size_t)>("read");
    off_t const at = ::lseek(fd, 0, SEEK_CUR);
    if (at >= 0 && fails(fd, static_cast<std::uint64_t>(at), size)) {
        errno = EIO;
        return -1;
    }
    return real(fd, buffer, size);
}

}

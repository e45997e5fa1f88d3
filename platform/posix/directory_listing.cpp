/*
 * Lists a folder as name, kind, size and modification time of its entries, leaving out "." and
 * "..". The first failure ends the listing, and entries keeps what was read before it.
 */
#include "platform/directory_listing.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <string_view>
#include <sys/stat.h>

namespace platform {

namespace {

    struct CloseDirectory {
        void operator()(DIR* directory) const { ::closedir(directory); }
    };

}

OsError list_directory(std::string const& path, std::vector<DirectoryEntry>& entries)
{
    entries.clear();
    std::unique_ptr<DIR, CloseDirectory> directory { ::opendir(path.c_str()) };
    if (directory == nullptr)
        return errno;
    int descriptor = ::dirfd(directory.get());
    for (;;) {
        // readdir gives null both at the end and on failure; with errno zeroed first, the end
        // returns 0 and a failure its error.
        errno = 0;
        dirent const* entry = ::readdir(directory.get());
        if (entry == nullptr)
            return errno;
        std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat status { };
        if (::fstatat(descriptor, entry->d_name, &status, 0) != 0)
            return errno;
        entries.push_back({ std::string(name), S_ISDIR(status.st_mode), static_cast<std::uint64_t>(status.st_size),
            static_cast<std::int64_t>(status.st_mtime) });
    }
}

}

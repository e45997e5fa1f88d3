/*
 * Identifies a file by its device and inode numbers together, with a mark for regular files; a
 * failed lookup gives no identity.
 */
#include "platform/file_identity.h"

#include <sys/stat.h>

namespace platform {

namespace {

    FileIdentity identity(struct stat const& status)
    {
        return { static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
            S_ISREG(status.st_mode) };
    }

}

std::optional<FileIdentity> identity_of_name(std::string const& name)
{
    struct stat status { };
    // stat follows links, so a link and its target get the same identity.
    if (name.empty() || ::stat(name.c_str(), &status) != 0)
        return std::nullopt;
    return identity(status);
}

std::optional<FileIdentity> identity_of_stream(int descriptor)
{
    struct stat status { };
    if (::fstat(descriptor, &status) != 0)
        return std::nullopt;
    return identity(status);
}

}

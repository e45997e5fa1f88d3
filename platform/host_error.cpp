// What the host's error numbers mean to the suite. Both hosts give their failures as
// the C library's error numbers (the Windows layer turns its own codes into them), so
// one table serves both.
#include "platform/host_error.h"

#include <cerrno>
#include <cstring>

namespace platform {

FailureKind failure_kind(OsError error)
{
    switch (error) {
    case ENOENT:
        return FailureKind::missing_name;
    case ENOTDIR:
    case ENAMETOOLONG:
        return FailureKind::missing_path;
    case EMFILE:
    case ENFILE:
        return FailureKind::too_many_open_files;
    case not_a_regular_file:
    case EACCES:
    case EPERM:
    case EISDIR:
#ifdef ETXTBSY
    case ETXTBSY: // numbers not every C library has
#endif
        return FailureKind::access_denied;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG:
        return FailureKind::disk_full;
    case EBADF:
        return FailureKind::not_open;
    case EROFS:
        return FailureKind::write_protected;
    case ENXIO:
    case ENODEV:
        return FailureKind::not_ready;
    case EIO:
        return FailureKind::device_failure;
    default:
        return FailureKind::other;
    }
}

std::string_view error_text(OsError error)
{
    if (error == not_a_regular_file)
        return "not a regular file";
    return std::strerror(error);
}

}

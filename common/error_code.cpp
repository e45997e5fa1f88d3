/*
 * Maps operating-system error numbers to the program's own codes, keeping the system's number in
 * the Status, and words a Status for a message. Creating a file differs from other uses in one
 * case, which from_os_creating settles before it hands the rest to from_os.
 */
#include "common/error_code.h"

#include <cerrno>

namespace common {

Status from_os_creating(platform::OsError os_error)
{
    // A file about to be created may well be absent, so ENOENT is put down to its directory
    // without looking at a name.
    if (os_error == ENOENT)
        return failure(error::path_not_found, os_error);
    return from_os(os_error);
}

Status from_os(platform::OsError os_error, std::string const& name)
{
    // Must come before the switch, whose default would make a failure out of 0.
    if (os_error == 0)
        return success();
    switch (os_error) {
    case ENOENT:
        // ENOENT covers a missing file and a missing directory alike, so the name is looked at to
        // tell them apart.
        if (platform::directory_missing(name))
            return failure(error::path_not_found, os_error);
        return failure(error::file_not_found, os_error);
    case ENOTDIR:
    case ENAMETOOLONG:
        return failure(error::path_not_found, os_error);
    case EMFILE:
    case ENFILE:
        return failure(error::too_many_open_files, os_error);
    case platform::not_a_regular_file:
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
        return failure(error::access_denied, os_error);
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return failure(error::disk_write, os_error);
    case EBADF:
        return failure(error::file_not_open, os_error);
    case EROFS:
        return failure(error::write_protected, os_error);
    case ENXIO:
    case ENODEV:
        return failure(error::drive_not_ready, os_error);
    case EIO:
        return failure(error::general_device_failure, os_error);
    default:
        // An unlisted number becomes the code as it stands; cause_text still finds the system's
        // wording through os_error.
        return failure(static_cast<ErrorCode>(os_error), os_error);
    }
}

std::string cause_text(Status status)
{
    if (status.os_error != 0)
        return std::string(platform::error_text(status.os_error));
    switch (status.code) {
    case error::disk_read:
        return "the file ends inside a record";
    case error::disk_write:
        return "No space left on device";
    case error::file_not_open:
        return "file not open";
    case error::invalid_numeric_format:
        return "not a number";
    case error::range:
        return "a count is out of range";
    default:
        return "error " + std::to_string(status.code);
    }
}

}

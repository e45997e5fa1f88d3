/*
 * Turns host errors into Status values that hold the system's code beside the host's own number,
 * and turns a Status into a readable cause. from_os chooses the code by the platform's failure
 * kind; from_os_creating settles the one case that differs for a new file and leaves the rest to
 * from_os. cause_text falls back on the code only when os_error is 0.
 */
#include "common/io/error_code.h"

namespace common {

Status from_os_creating(platform::OsError os_error)
{
    if (os_error != 0 && platform::failure_kind(os_error) == platform::FailureKind::missing_name)
        return failure(error::path_not_found, os_error);
    // No name is needed here: from_os consults it only for missing_name, which was handled above.
    return from_os(os_error);
}

Status from_os(platform::OsError os_error, std::string const& name)
{
    using platform::FailureKind;
    if (os_error == 0)
        return success();
    switch (platform::failure_kind(os_error)) {
    case FailureKind::missing_name:
        if (platform::directory_missing(name))
            return failure(error::path_not_found, os_error);
        return failure(error::file_not_found, os_error);
    case FailureKind::missing_path:
        return failure(error::path_not_found, os_error);
    case FailureKind::too_many_open_files:
        return failure(error::too_many_open_files, os_error);
    case FailureKind::access_denied:
        return failure(error::access_denied, os_error);
    case FailureKind::disk_full:
        return failure(error::disk_write, os_error);
    case FailureKind::not_open:
        return failure(error::file_not_open, os_error);
    case FailureKind::write_protected:
        return failure(error::write_protected, os_error);
    case FailureKind::not_ready:
        return failure(error::drive_not_ready, os_error);
    case FailureKind::device_failure:
        return failure(error::general_device_failure, os_error);
    case FailureKind::other:
        break;
    }
    // A host error of no listed kind gives its own number as the code, narrowed to 16 bits;
    // os_error keeps it whole.
    return failure(static_cast<ErrorCode>(os_error), os_error);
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

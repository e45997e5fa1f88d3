#pragma once
// The failures the host reports, and what each one means to the suite.
#include <string_view>

namespace platform {

// 0 on success, otherwise the host's error number, or one of the platform's own below.
using OsError = int;

// A file of a kind that cannot serve where data is addressed by its position: a pipe, a
// FIFO, a terminal, a device that only streams (such as /dev/zero, which has no size),
// or a file whose size the system does not give (a file of /proc says 0 and holds bytes).
constexpr OsError not_a_regular_file = -1;

// What a failure means, as far as the suite's error codes tell failures apart.
enum class FailureKind {
    missing_name,        // the name leads to nothing
    missing_path,        // a directory in the name is missing or no directory
    too_many_open_files, //
    access_denied,       // no permission, a directory, a file of the wrong kind
    disk_full,           //
    not_open,            // the handle is not open
    write_protected,     //
    not_ready,           // a drive or device that does not answer
    device_failure,      //
    other,               // anything else: known by its own number
};

FailureKind failure_kind(OsError error);

// The host's text for an error number, or the platform's for its own.
std::string_view error_text(OsError error);

}

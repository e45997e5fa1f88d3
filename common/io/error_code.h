#pragma once
// The error codes of the system, and the host failure behind each one.
#include "platform/file_handle.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace common {

using ErrorCode = std::uint16_t;

namespace error {
    constexpr ErrorCode none = 0;
    constexpr ErrorCode file_not_found = 2;
    constexpr ErrorCode path_not_found = 3;
    constexpr ErrorCode too_many_open_files = 4;
    constexpr ErrorCode access_denied = 5;
    constexpr ErrorCode disk_read = 100;
    constexpr ErrorCode disk_write = 101;
    constexpr ErrorCode file_not_open = 103;
    constexpr ErrorCode not_open_for_input = 104;
    constexpr ErrorCode not_open_for_output = 105;
    constexpr ErrorCode invalid_numeric_format = 106;
    constexpr ErrorCode write_protected = 150;
    constexpr ErrorCode drive_not_ready = 152;
    constexpr ErrorCode general_device_failure = 162;
    constexpr ErrorCode range = 201;
}

// The outcome of an operation: the system's code, and the host's errno where one lies
// behind it (for the readable cause of a report).
struct [[nodiscard]] Status {
    ErrorCode code { error::none };
    platform::OsError os_error { 0 };

    bool ok() const { return code == error::none; }
    bool failed() const { return code != error::none; }
};

inline Status success() { return {}; }
inline Status failure(ErrorCode code, platform::OsError os_error = 0) { return { code, os_error }; }

// Maps a host failure to the system's code. The name tells a missing file (2) from a
// missing directory in its path (3).
Status from_os(platform::OsError os_error, std::string const& name = {});
// The same for creating a file, where a missing name can only be a missing directory.
Status from_os_creating(platform::OsError os_error);

// A readable cause: the host's text where there is one, else the code's meaning.
std::string cause_text(Status status);

}

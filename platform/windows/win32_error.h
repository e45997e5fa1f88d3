#pragma once
// The Windows programs report host failures by the C library's error numbers, so that a
// cause reads the same on every host ("No such file or directory").
#include "platform/host_error.h"

namespace platform {

// The error number for a Windows error code (GetLastError).
OsError from_win32(unsigned long win32_error);
// The same for the calling thread's last error.
OsError last_error();

}

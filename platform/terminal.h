#pragma once
// The host's terminal (a console window on Windows), for the console screen: the few
// things that differ from host to host. The typing mode of console.h is the host's too.
#include "platform/host_error.h"

namespace platform {

// True when the standard stream (0 input, 1 output) is a terminal.
bool stream_is_terminal(int stream);

// On the terminal of standard output: empties the screen and puts the cursor at column
// 1, row 1; puts the cursor at a column and row counted from 1.
[[nodiscard]] OsError clear_terminal();
[[nodiscard]] OsError move_terminal_cursor(int column, int row);

}

#pragma once
// A keyboard break (Ctrl-C: SIGINT on POSIX; Ctrl-C or Ctrl-Break on Windows) ends a tool
// at once with exit status 255 and no message.

namespace platform {

void end_on_keyboard_break();

}

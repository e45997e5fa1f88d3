#pragma once
// Ctrl-C (SIGINT) ends a tool at once with exit status 255 and no message.

namespace platform {

void end_on_keyboard_break();

}

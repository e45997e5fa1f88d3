/*
 * Drives the terminal with escape sequences on standard output, and switches standard input to
 * echoed line typing for the lifetime of a TypingLineMode.
 */
#include "platform/console.h"
#include "platform/file_handle.h"
#include "platform/terminal.h"

#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace platform {

namespace {
    constexpr int standard_input = 0;
    constexpr int standard_output = 1;
}

bool stream_is_terminal(int stream) { return ::isatty(stream) == 1; }

OsError clear_terminal() { return write_standard(standard_output, "\x1b[H\x1b[2J"); }

OsError move_terminal_cursor(int column, int row)
{
    char sequence[32];
    // The sequence takes the row first: column 5, row 2 is sent as "2;5".
    std::snprintf(sequence, sizeof sequence, "\x1b[%d;%dH", row, column);
    return write_standard(standard_output, sequence);
}

struct TypingLineMode::Saved {
    termios mode;
};

TypingLineMode::TypingLineMode()
{
    termios saved {};
    if (!stream_is_terminal(standard_input) || ::tcgetattr(standard_input, &saved) != 0)
        return;
    termios wanted = saved;
    wanted.c_lflag |= ICANON | ECHO | ECHOE;
    if (wanted.c_lflag == saved.c_lflag || ::tcsetattr(standard_input, TCSANOW, &wanted) != 0)
        return;
    // Set only once the mode has really been changed; otherwise it stays null and the destructor
    // leaves the terminal alone.
    m_saved = std::make_unique<Saved>(Saved { saved });
}

TypingLineMode::~TypingLineMode()
{
    if (m_saved)
        ::tcsetattr(standard_input, TCSANOW, &m_saved->mode);
}

}

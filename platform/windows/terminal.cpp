/*
 * Works the console through its own calls, not escape sequences. Clearing and cursor moves first
 * ask where the window now lies in the screen buffer, since it shifts as output scrolls, and count
 * from its corner. TypingLineMode turns line typing on while it lives and puts the earlier input
 * mode back at its end.
 */
#include "platform/console.h"
#include "platform/terminal.h"
#include "platform/windows/win32_error.h"

#include <windows.h>

namespace platform {

namespace {

    HANDLE standard_handle(int stream) { return ::GetStdHandle(stream == 0 ? STD_INPUT_HANDLE : STD_OUTPUT_HANDLE); }

    // Rows and columns count from the top left of the console window, as a terminal's do.
    OsError window_of_output(HANDLE& output, CONSOLE_SCREEN_BUFFER_INFO& screen)
    {
        output = standard_handle(1);
        return ::GetConsoleScreenBufferInfo(output, &screen) ? 0 : last_error();
    }

    constexpr DWORD typing_modes = ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT;

}

bool stream_is_terminal(int stream)
{
    DWORD mode = 0;
    // The mode itself is not used: the call fails for a file or a pipe, and that is the test.
    return ::GetConsoleMode(standard_handle(stream), &mode) != 0;
}

OsError clear_terminal()
{
    HANDLE output;
    CONSOLE_SCREEN_BUFFER_INFO screen {};
    if (OsError error = window_of_output(output, screen))
        return error;
    // Both edges belong to the window: Left 0 and Right 79 make 80 columns.
    SHORT width = static_cast<SHORT>(screen.srWindow.Right - screen.srWindow.Left + 1);
    for (SHORT row = screen.srWindow.Top; row <= screen.srWindow.Bottom; ++row) {
        COORD start { screen.srWindow.Left, row };
        DWORD done = 0;
        if (!::FillConsoleOutputCharacterA(output, ' ', static_cast<DWORD>(width), start, &done)
            || !::FillConsoleOutputAttribute(output, screen.wAttributes, static_cast<DWORD>(width), start, &done))
            return last_error();
    }
    return move_terminal_cursor(1, 1);
}

OsError move_terminal_cursor(int column, int row)
{
    HANDLE output;
    CONSOLE_SCREEN_BUFFER_INFO screen {};
    if (OsError error = window_of_output(output, screen))
        return error;
    // Places count from 1: with the window's top at buffer row 100, row 5 is buffer row 104.
    COORD place { static_cast<SHORT>(screen.srWindow.Left + column - 1), static_cast<SHORT>(screen.srWindow.Top + row - 1) };
    return ::SetConsoleCursorPosition(output, place) ? 0 : last_error();
}

struct TypingLineMode::Saved {
    DWORD mode;
};

TypingLineMode::TypingLineMode()
{
    DWORD saved = 0;
    HANDLE input = standard_handle(0);
    if (!::GetConsoleMode(input, &saved))
        return;
    DWORD wanted = saved | typing_modes;
    // m_saved stays empty when nothing was changed, which tells the destructor to leave the mode
    // alone.
    if (wanted == saved || !::SetConsoleMode(input, wanted))
        return;
    m_saved = std::make_unique<Saved>(Saved { saved });
}

TypingLineMode::~TypingLineMode()
{
    if (m_saved)
        ::SetConsoleMode(standard_handle(0), m_saved->mode);
}

}

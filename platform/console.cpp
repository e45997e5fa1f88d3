#include "platform/console.h"
#include "platform/terminal.h"

#include <algorithm>

namespace platform {

namespace {
    constexpr int standard_input = 0;
    constexpr int standard_output = 1;
}

ConsoleScreen::ConsoleScreen(std::string_view line_end)
    : m_line_end(line_end)
    , m_terminal(stream_is_terminal(standard_output))
    , m_input_is_terminal(stream_is_terminal(standard_input))
{
}

OsError ConsoleScreen::clear()
{
    m_next_row = 1;
    m_lowest_placed_row = 0;
    if (!m_terminal)
        return 0;
    return clear_terminal();
}

OsError ConsoleScreen::write_line(std::string_view text)
{
    std::string line(text);
    line += m_line_end;
    ++m_next_row;
    return write_standard(standard_output, line);
}

OsError ConsoleScreen::write_at(int column, int row, std::string_view text)
{
    if (!m_terminal) {
        m_placed_text = std::string(text);
        return 0;
    }
    m_lowest_placed_row = std::max(m_lowest_placed_row, row);
    if (OsError error = move_terminal_cursor(column, row))
        return error;
    return write_standard(standard_output, text);
}

OsError ConsoleScreen::finish()
{
    if (m_finished)
        return 0;
    m_finished = true;
    if (!m_terminal) {
        if (!m_placed_text)
            return 0;
        std::string text = *m_placed_text;
        m_placed_text.reset();
        return write_line(text);
    }
    if (m_lowest_placed_row == 0)
        return 0; // the cursor already stands at the start of the next row
    m_next_row = std::max(m_next_row, m_lowest_placed_row + 1);
    return move_terminal_cursor(1, m_next_row);
}

OsError ConsoleScreen::answered(std::string_view answer)
{
    if (!m_terminal)
        return 0;
    // On a terminal the typed line stands on its row and the next line goes below it.
    // Answers that come from a pipe or a file were not shown by a terminal: show them.
    if (m_input_is_terminal) {
        ++m_next_row;
        return 0;
    }
    return write_line(answer);
}

}

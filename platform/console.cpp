#include "platform/console.h"

#include <algorithm>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace platform {

namespace {
    constexpr int standard_input = 0;
    constexpr int standard_output = 1;
    constexpr std::size_t longest_line = 255;
    constexpr int carriage_return = '\r';
    constexpr int line_feed = '\n';
    constexpr int ctrl_z = 0x1A;

    // Typing happens in the terminal's line mode, with echo and erase; a terminal left in
    // another mode by an earlier program gets it for the time of one answer.
    class TerminalLineMode {
    public:
        explicit TerminalLineMode(int descriptor)
            : m_descriptor(descriptor)
        {
            if (::tcgetattr(descriptor, &m_saved) != 0)
                return;
            termios wanted = m_saved;
            wanted.c_lflag |= ICANON | ECHO | ECHOE;
            if (wanted.c_lflag == m_saved.c_lflag)
                return;
            m_changed = ::tcsetattr(descriptor, TCSANOW, &wanted) == 0;
        }
        ~TerminalLineMode()
        {
            if (m_changed)
                ::tcsetattr(m_descriptor, TCSANOW, &m_saved);
        }
        TerminalLineMode(TerminalLineMode const&) = delete;
        TerminalLineMode& operator=(TerminalLineMode const&) = delete;

    private:
        int m_descriptor;
        termios m_saved {};
        bool m_changed { false };
    };

    std::string cursor_to(int column, int row)
    {
        char sequence[32];
        std::snprintf(sequence, sizeof sequence, "\x1b[%d;%dH", row, column);
        return sequence;
    }
}

ConsoleScreen::ConsoleScreen()
    : m_terminal(::isatty(standard_output) == 1)
    , m_input_is_terminal(::isatty(standard_input) == 1)
{
    m_input.adopt_standard(standard_input);
}

OsError ConsoleScreen::clear()
{
    m_next_row = 1;
    m_lowest_placed_row = 0;
    if (!m_terminal)
        return 0;
    return write_standard(standard_output, "\x1b[H\x1b[2J");
}

OsError ConsoleScreen::write_line(std::string_view text)
{
    std::string line(text);
    line += "\r\n";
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
    return write_standard(standard_output, cursor_to(column, row).append(text));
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
    return write_standard(standard_output, cursor_to(1, m_next_row));
}

OsError ConsoleScreen::next_byte(int& byte)
{
    unsigned char got = 0;
    std::size_t count = 0;
    // One byte at a time: nothing past the answer is taken from standard input.
    if (OsError error = m_input.read_some(&got, 1, count))
        return error;
    byte = count == 1 ? got : -1;
    return 0;
}

OsError ConsoleScreen::read_line(std::string& line, bool& ended)
{
    line.clear();
    ended = false;
    if (m_input_ended) {
        ended = true;
        return 0;
    }
    std::optional<TerminalLineMode> line_mode;
    if (m_input_is_terminal)
        line_mode.emplace(standard_input);

    bool at_line_start = true;
    for (;;) {
        int byte = -1;
        if (OsError error = next_byte(byte))
            return error;
        if (byte == line_feed && m_line_feed_may_follow && at_line_start) {
            m_line_feed_may_follow = false;
            continue;
        }
        m_line_feed_may_follow = false;
        if (byte < 0 || byte == ctrl_z) {
            m_input_ended = true;
            if (at_line_start) {
                ended = true;
                return 0;
            }
            break;
        }
        at_line_start = false;
        if (byte == carriage_return) {
            m_line_feed_may_follow = true;
            break;
        }
        if (byte == line_feed)
            break;
        if (line.size() < longest_line)
            line.push_back(static_cast<char>(byte));
    }
    if (!m_terminal)
        return 0;
    // On a terminal the typed line stands on its row and the next line goes below it.
    // Answers that come from a pipe or a file were not shown by a terminal: show them.
    if (m_input_is_terminal) {
        ++m_next_row;
        return 0;
    }
    return write_line(line);
}

}

#pragma once
// The console screen: cleared, written line by line from the top, with text placed at a
// fixed column and row, and typed answers shown on it.
//
// When standard output is a terminal, the screen is driven with the terminal's own
// control sequences and answers are typed in its line mode (echo, backspace). Anywhere
// else (a script, a pipe, a file) no control sequence is written: the lines come out in
// the same order, each with its line end, and of the texts placed at a fixed spot only the
// last one is written, as a line of its own, when the screen is finished.
#include "platform/file_handle.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// For the time of one typed answer, a terminal on standard input that an earlier program
// left in another mode is put in its line mode (echo and erase), and then set back.
// Anything else on standard input is left alone.
class TypingLineMode {
public:
    TypingLineMode();
    ~TypingLineMode();
    TypingLineMode(TypingLineMode const&) = delete;
    TypingLineMode& operator=(TypingLineMode const&) = delete;

private:
    struct Saved;
    std::unique_ptr<Saved> m_saved; // empty when nothing was changed
};

class ConsoleScreen {
public:
    // Decides once, from standard output, whether this is a terminal. Its lines end in
    // line_end, the line end of the system's own text, which the caller holds.
    explicit ConsoleScreen(std::string_view line_end);

    bool is_terminal() const { return m_terminal; }

    // The cursor goes to column 1, row 1 of an empty screen.
    [[nodiscard]] OsError clear();
    // The text, then the line end; the next line goes on the row below.
    [[nodiscard]] OsError write_line(std::string_view text);
    // Writes the text at a column and row counted from 1, without a line end, over what
    // is there. Off a terminal the text is only kept until finish() or the next one.
    [[nodiscard]] OsError write_at(int column, int row, std::string_view text);
    // Ends the use of the screen, once: off a terminal the last placed text is written
    // as a line; on a terminal the cursor goes to the start of the row below everything
    // written, so that what comes next overwrites nothing.
    [[nodiscard]] OsError finish();

    // An answer line has been read from standard input. On a terminal the typed line
    // stands on its row, and the next line goes below it; an answer that came from a pipe
    // or a file was not shown by the terminal, and is written as a line.
    [[nodiscard]] OsError answered(std::string_view answer);

private:
    std::string_view m_line_end;
    bool m_terminal;
    bool m_input_is_terminal;
    // Terminal: the row the next line goes on, and the lowest row a placed text used.
    int m_next_row { 1 };
    int m_lowest_placed_row { 0 };
    // Off a terminal: the last placed text, not yet written.
    std::optional<std::string> m_placed_text;
    bool m_finished { false };
};

}

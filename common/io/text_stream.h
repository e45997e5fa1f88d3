#pragma once
// Text files and the standard streams, read line by line or item by item; the writing
// side is in text_output.h.
//
// Reading: CR LF, CR alone and LF alone each end a line; a Ctrl-Z ends the input; a
// line keeps its first 255 bytes and the rest up to its line end is dropped.
//
// Items: an item is the bytes up to the next comma, line end, Ctrl-Z or the end of the
// data. The comma or line end is consumed; a Ctrl-Z is not, so it ends the input.
// Nothing is trimmed and a double quote is an ordinary byte. An item keeps its first
// 255 bytes; the rest of it, up to and including its separator, is dropped.
#include "common/formats/fixed_string.h"
#include "common/io/error_code.h"
#include "common/io/io_block.h"
#include "common/io/read_ahead.h"
#include "common/io/stop_scan.h"
#include "common/io/text_output.h"
#include "platform/file_handle.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace common {

// The byte that ends a text file's data, wherever it stands.
constexpr unsigned char ctrl_z = 0x1A;

class TextInput {
public:
    // A file is read in blocks of this size, the block size of the I/O floor (goal: the
    // streaming programs within 1.5x cat, docs/performance.md); memory stays the same
    // whatever the input.
    static constexpr std::size_t block_size = 128 * 1024;

    TextInput();

    // Opens an existing file for reading only; the empty name gives standard input. A
    // regular file is read ahead by a thread of its own (read_ahead.h), which the close,
    // the next open or the destructor stops; a pipe, a terminal or a device is read only
    // as its lines are taken, so that no byte is taken from it before it is needed.
    Status open(std::string const& name);
    // Opens standard input for the answers typed at the console. Off a terminal it is
    // read a byte at a time, so that no byte past an answer's line end is taken from it:
    // the rest stays for whoever reads standard input next (a command the tool starts,
    // or the tool itself through /dev/stdin). A line ended by a CR alone is the one
    // exception: the byte after it is read to see whether it is an LF.
    Status open_console();
    // The answers are taken: from here on the console is read in whole blocks, for a
    // tool that reads its data from the rest of standard input itself.
    void read_in_blocks() { m_read_size = block_size; }
    // Before another reader takes standard input (a command the tool starts): the bytes
    // read ahead and not taken (the one after a CR) go back to a file that can seek. A
    // pipe cannot take them back; they stay here for this reader alone. Of standard
    // input alone.
    void hand_over_unread();
    // Success when a read may be asked of the file; standard input may be closed.
    // Reads nothing.
    Status check_readable() const { return from_os(m_file.check_readable()); }
    // True when the next byte is a Ctrl-Z or no data is left. Consumes nothing.
    bool at_end() { return fill() ? m_buffer[m_position] == ctrl_z : m_read_status.ok() || !m_file.is_open(); }
    Status read_line(Line& line);
    // The same line as a view, valid until the next read: of the read buffer while the
    // line lies whole in it, else of spill, which gathers it. The converters, filters
    // and recflip take each line this way and copy nothing (goal: the streaming
    // programs within 1.5x cat, docs/performance.md).
    Status read_line(std::string_view& line, Line& spill)
    {
        // Inline while the line, its end and the byte after it surely lie in the buffer,
        // as read_item's view; the rest goes the long way, which gives the same lines.
        if (m_fill - m_position > Line::capacity + 1) {
            unsigned char const* start = m_buffer + m_position;
            std::size_t taken = bytes_before_stop<'\r', '\n', ctrl_z>(start, Line::capacity);
            if (taken < Line::capacity) {
                unsigned char stop = start[taken];
                line = { reinterpret_cast<char const*>(start), taken };
                m_line_cut = false;
                m_position += taken + (stop == ctrl_z ? 0 : 1);
                if (stop == '\r' && m_buffer[m_position] == '\n')
                    ++m_position;
                return m_read_status;
            }
        }
        return read_line_from_blocks(line, spill);
    }
    // True when the line (or item) read last was longer than 255 bytes, so its end was dropped.
    bool line_was_cut() const { return m_line_cut; }
    // One item, ended by a comma, a line end, a Ctrl-Z or the end of the data.
    Status read_item(Line& item);
    // The same item as a view, valid until the next read: of the read buffer while the
    // item lies whole in it, else of spill, which gathers it. The tools that turn each
    // item into output at once take it this way and copy nothing (for the goals of
    // vollist and slashfix, their rows of `bash bench/run.sh`).
    Status read_item(std::string_view& item, Line& spill)
    {
        // Inline while the item, its stop and the byte after it surely lie in the buffer:
        // this runs for every item of vollist and slashfix (their goals, their rows of
        // `bash bench/run.sh`). The rest goes the long way, which gives the same items.
        if (m_fill - m_position > Line::capacity + 1) {
            unsigned char const* start = m_buffer + m_position;
            std::size_t taken = bytes_before_stop<',', '\r', '\n', ctrl_z>(start, Line::capacity);
            if (taken < Line::capacity) {
                unsigned char stop = start[taken];
                item = { reinterpret_cast<char const*>(start), taken };
                m_line_cut = false;
                m_item_ended_line = stop != ',';
                m_position += taken + (stop == ctrl_z ? 0 : 1);
                if (stop == '\r' && m_buffer[m_position] == '\n')
                    ++m_position;
                return m_read_status;
            }
        }
        return read_item_from_blocks(item, spill);
    }
    // True when the item read last was the last of its line: no comma ended it.
    bool item_ended_line() const { return m_item_ended_line; }
    // Drops the rest of the current line, up to and including its line end.
    Status skip_to_line_end();

    struct Number {
        std::int32_t value { 0 };
        Status status; // 106 when the typed token is not a number
        bool input_ended { false }; // only blanks and control bytes were left
    };
    // Blanks, tabs and line ends before the token are skipped, across lines; the
    // token's first 32 bytes count; the byte after it is not consumed.
    Number read_number();

    // The next byte (0 to 255), or -1 when no data is left; a Ctrl-Z is returned like
    // any other byte. Consumes nothing.
    int peek() { return m_position < m_fill || fill() ? m_buffer[m_position] : -1; }
    // The first read failure met by peek or at_end, if any.
    Status read_status() const { return m_read_status; }

    Status close();

private:
    // True when a byte is there to be read, after reading the next block if need be. The
    // test is inline since it runs for every line and item.
    bool fill() { return m_position < m_fill || refill(); }
    bool refill();
    // Copies the bytes up to the first of the stop bytes into text (its first 255) and
    // drops the rest up to that byte, which is left unread. Returns the stop byte, or
    // -1 when the data ended (or failed) first.
    template <unsigned char... Stops> int read_to_stop(Line& text);
    template <unsigned char... Stops> int skip_to_stop();
    template <unsigned char... Stops> int view_to_stop(std::string_view& text, Line& spill);
    Status read_item_from_blocks(std::string_view& item, Line& spill);
    Status read_line_from_blocks(std::string_view& line, Line& spill);
    // Consumes the line end that begins with stop; a Ctrl-Z or the end is left as it is.
    void take_line_end(int stop);
    // After an item: a comma is taken, any other stop ends the line as a line end does.
    void take_item_end(int stop);

    platform::FileHandle m_file;
    // Declared after the file, so that the reading thread is stopped before it closes.
    ReadAhead m_read_ahead;
    IoBlock m_own_buffer;
    // The block being taken: of m_own_buffer, or of the ring of m_read_ahead.
    unsigned char* m_buffer;
    std::size_t m_read_size { 0 }; // how many bytes one read of the file asks for
    std::size_t m_position { 0 };
    std::size_t m_fill { 0 };
    bool m_data_ended { false };
    bool m_line_cut { false };
    bool m_item_ended_line { false };
    Status m_read_status;
};

}

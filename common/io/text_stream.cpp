/*
 * Cuts a file or standard input into lines, comma-separated items and numbers. Bytes come a block
 * at a time through refill(), from the reading thread's ring or by a read into the object's own
 * buffer, and m_position moves over them up to m_fill. The scans leave m_position on the stop
 * byte, and take_line_end() or take_item_end() then steps past it. A Ctrl-Z is not stepped past,
 * so later reads end there again. A read failure is kept in m_read_status until the next open().
 */
#include "common/io/text_stream.h"

#include "common/formats/text_ops.h"
#include "common/io/stop_scan.h"

#include <algorithm>
#include <cstring>

namespace common {

namespace {
    constexpr std::size_t buffer_size = TextInput::block_size;
    constexpr unsigned char cr = 0x0D;
    constexpr unsigned char lf = 0x0A;
    constexpr unsigned char comma = ',';
    constexpr std::size_t number_token_limit = 32;
}

TextInput::TextInput()
    : m_own_buffer(buffer_size)
    , m_buffer(m_own_buffer.data())
{
}

Status TextInput::open(std::string const& name)
{
    (void)close();
    m_read_size = buffer_size;
    m_position = m_fill = 0;
    m_data_ended = false;
    m_read_status = success();
    if (name.empty()) {
        m_file.adopt_standard(0);
        return success();
    }
    if (auto os_error = m_file.open(name, platform::OpenMode::read_only))
        return from_os(os_error, name);
    // A thread that cannot be started is no failure: running() is then false and refill() reads
    // the file itself.
    if (m_file.is_regular_file())
        (void)m_read_ahead.start(m_file, m_read_size);
    return success();
}

Status TextInput::open_console()
{
    // The empty name takes standard input. Input that is not a terminal is then read one byte at a
    // time, so nothing beyond the byte needed is taken from it.
    Status status = open("");
    // A terminal gives one typed line a read in any case.
    if (!m_file.is_console())
        m_read_size = 1;
    return status;
}

// Moves the file back over bytes that were read but not used, so that another reader of it finds
// them: with m_fill 100 and m_position 60 it steps back 40. The buffer gives them up only when the
// step succeeded; otherwise they can still be read here. While the thread runs nothing is done, as
// the file's place is then ahead by whole blocks.
void TextInput::hand_over_unread()
{
    if (!m_read_ahead.running() && m_position < m_fill && m_file.step_back(m_fill - m_position) == 0)
        m_fill = m_position;
}

bool TextInput::refill()
{
    // The end of the data and a failure both last: the file is not asked again, even if it could
    // give more.
    if (m_data_ended || m_read_status.failed() || !m_file.is_open())
        return false;
    if (m_read_ahead.running()) {
        ReadAhead::Block block = m_read_ahead.next();
        if (block.error != 0) {
            m_read_status = from_os(block.error);
            return false;
        }
        if (block.count == 0) {
            m_data_ended = true;
            return false;
        }
        // The buffer now lies in the ring, and the block shown before it has gone back to the
        // reading thread, so views into that one no longer hold.
        m_buffer = block.bytes;
        m_position = 0;
        m_fill = block.count;
        return true;
    }
    std::size_t count = 0;
    if (auto os_error = m_file.read_some(m_buffer, m_read_size, count)) {
        m_read_status = from_os(os_error);
        return false;
    }
    m_position = 0;
    m_fill = count;
    if (count == 0) {
        m_data_ended = true;
        return false;
    }
    return true;
}

// Copies up to a stop byte and returns that byte, or -1 when the data ends first. A text 5 bytes
// longer than Line::capacity fills the line, sets m_line_cut, and has its last 5 bytes skipped.
template <unsigned char... Stops> int TextInput::read_to_stop(Line& text)
{
    char* out = text.data();
    std::size_t length = 0;
    while (fill()) {
        unsigned char const* start = m_buffer + m_position;
        std::size_t room = std::min(m_fill - m_position, Line::capacity - length);
        std::size_t taken = bytes_before_stop<Stops...>(start, room);
        std::memcpy(out + length, start, taken);
        length += taken;
        m_position += taken;
        // Fewer bytes than there was room for means a stop was found. Otherwise the block or the
        // line is used up, and the loop goes on with the next block or ends.
        if (taken < room) {
            m_line_cut = false;
            text.set_length(length);
            return m_buffer[m_position];
        }
        if (length == Line::capacity)
            break;
    }
    text.set_length(length);
    // Only a full text can have more before its stop; one look at the next byte tells.
    m_line_cut = length == Line::capacity && fill()
        && bytes_before_stop<Stops...>(m_buffer + m_position, 1) == 1;
    // When the stop comes right after a full text, this skips nothing and returns it.
    return skip_to_stop<Stops...>();
}

template <unsigned char... Stops> int TextInput::skip_to_stop()
{
    while (fill()) {
        std::size_t left = m_fill - m_position;
        std::size_t skipped = bytes_before_stop<Stops...>(m_buffer + m_position, left);
        m_position += skipped;
        if (skipped < left)
            return m_buffer[m_position];
    }
    return -1;
}

// Shows the text where it lies when it can, and copies it to spill when it cannot. With 80 bytes
// left, a stop at offset 78 gives a view, but one at 79 has no byte after it and is copied. The
// view holds only until the next block is read.
template <unsigned char... Stops>
[[gnu::always_inline]] inline int TextInput::view_to_stop(std::string_view& text, Line& spill)
{
    if (fill()) {
        unsigned char const* start = m_buffer + m_position;
        std::size_t left = m_fill - m_position;
        std::size_t room = std::min(left, Line::capacity);
        std::size_t taken = bytes_before_stop<Stops...>(start, room);
        // The byte after the stop is in the buffer too, so that taking a CR LF reads no
        // further block over the bytes the view shows.
        if (taken < room && taken + 1 < left) {
            text = { reinterpret_cast<char const*>(start), taken };
            m_position += taken;
            m_line_cut = false;
            return m_buffer[m_position];
        }
    }
    // m_position has not moved yet, so the copy starts again from the first byte of the text.
    int stop = read_to_stop<Stops...>(spill);
    text = spill.view();
    return stop;
}

void TextInput::take_line_end(int stop)
{
    if (stop == lf) {
        ++m_position;
    } else if (stop == cr) {
        // Stepped past before fill(), which may bring in a new block and set m_position to 0. A CR
        // with no LF after it is a line end by itself.
        ++m_position;
        // A CR LF split between two reads of the file is still one line end.
        if (fill() && m_buffer[m_position] == lf)
            ++m_position;
    }
}

Status TextInput::read_line(Line& line)
{
    // The status is looked at after the line end is taken, so a failure met while looking for the
    // LF after a CR is reported with this line.
    take_line_end(read_to_stop<cr, lf, ctrl_z>(line));
    return m_read_status;
}

Status TextInput::read_line_from_blocks(std::string_view& line, Line& spill)
{
    take_line_end(view_to_stop<cr, lf, ctrl_z>(line, spill));
    return m_read_status;
}

Status TextInput::read_item(Line& item)
{
    take_item_end(read_to_stop<comma, cr, lf, ctrl_z>(item));
    return m_read_status;
}

Status TextInput::read_item_from_blocks(std::string_view& item, Line& spill)
{
    take_item_end(view_to_stop<comma, cr, lf, ctrl_z>(item, spill));
    return m_read_status;
}

void TextInput::take_item_end(int stop)
{
    // True for a line end, a Ctrl-Z and the end of the data alike. For "a,b" and a line end, it is
    // false after a and true after b.
    m_item_ended_line = stop != comma;
    if (stop == comma)
        ++m_position;
    else
        take_line_end(stop);
}

Status TextInput::skip_to_line_end()
{
    take_line_end(skip_to_stop<cr, lf, ctrl_z>());
    return m_read_status;
}

// Skips blanks and control bytes, line ends included, so numbers may be spread over lines. The
// byte that ends a number stays unread: from "  12 7" the first call gives 12 and stops at the
// blank before the 7. A comma does not end a number.
TextInput::Number TextInput::read_number()
{
    Number result;
    for (;;) {
        int c = peek();
        if (c < 0 || c == ctrl_z) {
            result.input_ended = true;
            result.status = m_read_status;
            return result;
        }
        if (c > 0x20)
            break;
        ++m_position;
    }
    char token[number_token_limit];
    std::size_t length = 0;
    // The negative value at the end of the data and a Ctrl-Z also end this loop, as neither is
    // above 0x20.
    for (int c = peek(); c > 0x20; c = peek()) {
        // Bytes past the limit are passed but not kept, so the next call starts after the whole
        // token.
        if (length < number_token_limit)
            token[length++] = static_cast<char>(c);
        ++m_position;
    }
    // The token may have been cut short by the failure, so it is not converted.
    if (m_read_status.failed()) {
        result.status = m_read_status;
        return result;
    }
    // A token that is no number has been passed already, so the caller can go on with the next
    // one.
    if (!text_to_number(std::string_view(token, length), result.value)) {
        result.value = 0;
        result.status = failure(error::invalid_numeric_format);
    }
    return result;
}

Status TextInput::close()
{
    // The thread reads through m_file, so it must have ended before the file is closed. The buffer
    // then goes back from the ring to the object's own.
    m_read_ahead.stop();
    m_buffer = m_own_buffer.data();
    m_position = m_fill = 0;
    return from_os(m_file.close());
}

}

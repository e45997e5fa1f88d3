#include "common/text_stream.h"

#include "common/text_ops.h"

#include <cerrno>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace common {

namespace {
    // Data moves through buffers of this size; memory stays constant whatever the input.
    constexpr std::size_t buffer_size = 64 * 1024;
    constexpr unsigned char cr = 0x0D;
    constexpr unsigned char lf = 0x0A;
    constexpr unsigned char eof_mark = 0x1A;
    constexpr std::size_t number_token_limit = 32;

    bool is_line_end(unsigned char c) { return c == cr || c == lf || c == eof_mark; }

    // How many bytes from start come before the first CR, LF or Ctrl-Z (count when none
    // does). Lines are scanned sixteen bytes at a time where the processor allows.
    std::size_t bytes_before_line_end(unsigned char const* start, std::size_t count)
    {
        std::size_t at = 0;
#if defined(__SSE2__)
        __m128i const crs = _mm_set1_epi8(static_cast<char>(cr));
        __m128i const lfs = _mm_set1_epi8(static_cast<char>(lf));
        __m128i const eofs = _mm_set1_epi8(static_cast<char>(eof_mark));
        for (; at + 16 <= count; at += 16) {
            __m128i block = _mm_loadu_si128(reinterpret_cast<__m128i const*>(start + at));
            __m128i ends = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, crs), _mm_cmpeq_epi8(block, lfs)),
                _mm_cmpeq_epi8(block, eofs));
            if (int mask = _mm_movemask_epi8(ends))
                return at + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
        }
#endif
        for (; at < count; ++at) {
            unsigned char c = start[at];
            // Most bytes lie above all three ends, and one compare passes them.
            if (c <= eof_mark && (c == cr || c == lf || c == eof_mark))
                break;
        }
        return at;
    }
}

TextInput::TextInput()
    : m_buffer(new unsigned char[buffer_size])
{
}

Status TextInput::open(std::string const& name)
{
    (void)close();
    m_name = name;
    m_position = m_fill = 0;
    m_data_ended = false;
    m_read_status = success();
    if (name.empty()) {
        m_file.adopt_standard(0);
        return success();
    }
    return from_os(m_file.open(name, platform::OpenMode::read_only), name);
}

bool TextInput::fill()
{
    if (m_position < m_fill)
        return true;
    if (m_data_ended || m_read_status.failed() || !m_file.is_open())
        return false;
    std::size_t count = 0;
    if (auto os_error = m_file.read_some(m_buffer.get(), buffer_size, count)) {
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

bool TextInput::at_end()
{
    if (!fill())
        return m_read_status.ok() || !m_file.is_open();
    return m_buffer[m_position] == eof_mark;
}

Status TextInput::read_line(Line& line)
{
    char* out = line.data();
    std::size_t length = 0;
    bool full = false;
    while (!full && fill()) {
        unsigned char const* start = m_buffer.get() + m_position;
        std::size_t room = std::min(m_fill - m_position, Line::capacity - length);
        std::size_t taken = bytes_before_line_end(start, room);
        std::memcpy(out + length, start, taken);
        length += taken;
        m_position += taken;
        if (taken < room)
            break; // a line end or a Ctrl-Z is next
        full = length == Line::capacity;
    }
    line.set_length(length);
    if (m_read_status.failed())
        return m_read_status;
    // Only a full line can have more before its end; one look at the next byte tells.
    m_line_cut = full && fill() && !is_line_end(m_buffer[m_position]);
    // Drop the rest of the line and its line end. A line that stopped at a line end
    // drops only that line end.
    return skip_to_line_end();
}

Status TextInput::skip_to_line_end()
{
    while (fill()) {
        unsigned char c = m_buffer[m_position];
        if (c == eof_mark)
            break;
        ++m_position;
        if (c == lf)
            break;
        if (c == cr) {
            if (fill() && m_buffer[m_position] == lf)
                ++m_position;
            break;
        }
    }
    return m_read_status;
}

TextInput::Number TextInput::read_number()
{
    Number result;
    for (;;) {
        int c = peek();
        if (c < 0 || c == eof_mark) {
            result.input_ended = true;
            result.status = m_read_status;
            return result;
        }
        if (c > 0x20)
            break;
        take();
    }
    char token[number_token_limit];
    std::size_t length = 0;
    for (int c = peek(); c > 0x20; c = peek()) {
        if (length < number_token_limit)
            token[length++] = static_cast<char>(c);
        take();
    }
    if (m_read_status.failed()) {
        result.status = m_read_status;
        return result;
    }
    if (!text_to_number(std::string_view(token, length), result.value)) {
        result.value = 0;
        result.status = failure(error::invalid_numeric_format);
    }
    return result;
}

Status TextInput::close()
{
    m_position = m_fill = 0;
    return from_os(m_file.close());
}

TextOutput::TextOutput()
    : m_buffer(new unsigned char[buffer_size])
{
}

TextOutput::~TextOutput() { (void)close(); }

Status TextOutput::create(std::string const& name)
{
    (void)close();
    m_name = name;
    m_fill = 0;
    m_written = 0;
    if (name.empty()) {
        m_file.adopt_standard(1);
    } else if (auto os_error = m_file.open(name, platform::OpenMode::create)) {
        return from_os_creating(os_error);
    }
    m_console = m_file.is_console();
    return success();
}

Status TextOutput::flush()
{
    if (m_fill == 0)
        return success();
    if (!m_file.is_open())
        return failure(error::file_not_open);
    std::size_t count = m_fill;
    m_fill = 0;
    return from_os(m_file.write_all(m_buffer.get(), count));
}

Status TextOutput::write_text(std::string_view text)
{
    if (!m_file.is_open())
        return failure(error::file_not_open);
    m_written += text.size();
    while (!text.empty()) {
        if (m_fill == buffer_size)
            if (Status status = flush(); status.failed())
                return status;
        std::size_t part = std::min(text.size(), buffer_size - m_fill);
        std::memcpy(m_buffer.get() + m_fill, text.data(), part);
        m_fill += part;
        text.remove_prefix(part);
    }
    // A console shows each prompt and line at once.
    return m_console ? flush() : success();
}

Status TextOutput::write_line(std::string_view text)
{
    if (!m_file.is_open())
        return failure(error::file_not_open);
    if (m_fill + text.size() + 2 <= buffer_size) {
        std::memcpy(m_buffer.get() + m_fill, text.data(), text.size());
        m_fill += text.size();
        m_buffer[m_fill++] = cr;
        m_buffer[m_fill++] = lf;
        m_written += text.size() + 2;
        return m_console ? flush() : success();
    }
    if (Status status = write_text(text); status.failed())
        return status;
    return write_text("\r\n");
}

Status TextOutput::close()
{
    if (!m_file.is_open())
        return success();
    Status flushed = flush();
    Status closed = from_os(m_file.close());
    return flushed.failed() ? flushed : closed;
}

void write_console_text(std::string_view text) { (void)platform::write_standard(1, text); }

void write_console_line(std::string_view text)
{
    std::string line(text);
    line.append("\r\n");
    (void)platform::write_standard(1, line);
}

}

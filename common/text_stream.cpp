#include "common/text_stream.h"

#include "common/text_ops.h"

#include <algorithm>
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
    constexpr unsigned char comma = ',';
    constexpr std::size_t number_token_limit = 32;

    // How many bytes from start come before the first of the stop bytes (count when
    // none does): the one scan behind lines, items and skipped rests. Sixteen bytes are
    // looked at a time where the processor allows, for the streaming tools' goal of 1.5
    // times cat of the same input (3 for slashfix): the rows sealline, padcols, lstconv,
    // netconv, brentcnv, vollist and slashfix of `bash bench/run.sh` measure it.
    template <unsigned char... Stops>
    std::size_t bytes_before_stop(unsigned char const* start, std::size_t count)
    {
        std::size_t at = 0;
#if defined(__SSE2__)
        for (; at + 16 <= count; at += 16) {
            __m128i block = _mm_loadu_si128(reinterpret_cast<__m128i const*>(start + at));
            __m128i stops = _mm_setzero_si128();
            ((stops = _mm_or_si128(stops, _mm_cmpeq_epi8(block, _mm_set1_epi8(static_cast<char>(Stops))))),
                ...);
            if (int mask = _mm_movemask_epi8(stops))
                return at + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
        }
#endif
        constexpr unsigned char highest = std::max({ Stops... });
        for (; at < count; ++at) {
            unsigned char c = start[at];
            // Most bytes lie above every stop byte, and one compare passes them.
            if (c <= highest && ((c == Stops) || ...))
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
    m_read_size = buffer_size;
    m_position = m_fill = 0;
    m_data_ended = false;
    m_read_status = success();
    if (name.empty()) {
        m_file.adopt_standard(0);
        return success();
    }
    return from_os(m_file.open(name, platform::OpenMode::read_only), name);
}

Status TextInput::open_console()
{
    Status status = open("");
    // A terminal gives one typed line a read in any case.
    if (!m_file.is_console())
        m_read_size = 1;
    return status;
}

bool TextInput::fill()
{
    if (m_position < m_fill)
        return true;
    if (m_data_ended || m_read_status.failed() || !m_file.is_open())
        return false;
    std::size_t count = 0;
    if (auto os_error = m_file.read_some(m_buffer.get(), m_read_size, count)) {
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
    return m_buffer[m_position] == ctrl_z;
}

template <unsigned char... Stops> int TextInput::read_to_stop(Line& text)
{
    char* out = text.data();
    std::size_t length = 0;
    while (fill()) {
        unsigned char const* start = m_buffer.get() + m_position;
        std::size_t room = std::min(m_fill - m_position, Line::capacity - length);
        std::size_t taken = bytes_before_stop<Stops...>(start, room);
        std::memcpy(out + length, start, taken);
        length += taken;
        m_position += taken;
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
        && bytes_before_stop<Stops...>(m_buffer.get() + m_position, 1) == 1;
    return skip_to_stop<Stops...>();
}

template <unsigned char... Stops> int TextInput::skip_to_stop()
{
    while (fill()) {
        std::size_t left = m_fill - m_position;
        std::size_t skipped = bytes_before_stop<Stops...>(m_buffer.get() + m_position, left);
        m_position += skipped;
        if (skipped < left)
            return m_buffer[m_position];
    }
    return -1;
}

void TextInput::take_line_end(int stop)
{
    if (stop == lf) {
        ++m_position;
    } else if (stop == cr) {
        ++m_position;
        // A CR LF split between two reads of the file is still one line end.
        if (fill() && m_buffer[m_position] == lf)
            ++m_position;
    }
}

Status TextInput::read_line(Line& line)
{
    take_line_end(read_to_stop<cr, lf, ctrl_z>(line));
    return m_read_status;
}

Status TextInput::read_item(Line& item)
{
    int stop = read_to_stop<comma, cr, lf, ctrl_z>(item);
    m_item_ended_line = stop != comma;
    if (stop == comma)
        ++m_position;
    else
        take_line_end(stop);
    return m_read_status;
}

Status TextInput::skip_to_line_end()
{
    take_line_end(skip_to_stop<cr, lf, ctrl_z>());
    return m_read_status;
}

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
    for (int c = peek(); c > 0x20; c = peek()) {
        if (length < number_token_limit)
            token[length++] = static_cast<char>(c);
        ++m_position;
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

}

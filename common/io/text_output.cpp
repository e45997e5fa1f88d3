/*
 * Gathers output in one buffer and hands it on in large writes, or after each call when the output
 * is a console. create() makes that choice and sets m_buffered, which opens the header's fast
 * paths that copy straight into the buffer. Other writes go through write_each(), which flushes as
 * often as the buffer fills.
 */
#include "common/io/text_output.h"

#include <algorithm>

namespace common {

TextOutput::TextOutput()
    : m_buffer(buffer_size)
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
    m_buffered = !m_console;
    return success();
}

Status TextOutput::flush()
{
    if (m_fill == 0)
        return success();
    if (!m_file.is_open())
        return failure(error::file_not_open);
    std::size_t count = m_fill;
    // Emptied before the write, so after a failure close() does not write these bytes again.
    m_fill = 0;
    return from_os(m_file.write_all(m_buffer.data(), count));
}

Status TextOutput::write_each(std::initializer_list<std::string_view> pieces)
{
    if (!m_file.is_open())
        return failure(error::file_not_open);
    for (std::string_view text : pieces) {
        m_written += text.size();
        while (!text.empty()) {
            if (m_fill == buffer_size)
                if (Status status = flush(); status.failed())
                    return status;
            // With 10 bytes free, a text of 25 goes in as 10, a flush, then 15.
            std::size_t part = std::min(text.size(), buffer_size - m_fill);
            std::memcpy(m_buffer.data() + m_fill, text.data(), part);
            m_fill += part;
            text.remove_prefix(part);
        }
    }
    return m_console ? flush() : success();
}

Status TextOutput::close()
{
    // Sends later writes to write_each(), which checks that the file is open.
    m_buffered = false;
    if (!m_file.is_open())
        return success();
    Status flushed = flush();
    Status closed = from_os(m_file.close());
    return flushed.failed() ? flushed : closed;
}

Status console_text(std::string_view text) { return from_os(platform::write_standard(1, text)); }

Status console_line(std::string_view text)
{
    // Joined first, so that text and line end go out in one call.
    std::string line(text);
    line.append(line_end);
    return console_text(line);
}

}

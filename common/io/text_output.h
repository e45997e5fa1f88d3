#pragma once
// Text files and standard output written through a buffer, each line ending in CR LF.
#include "common/formats/line_end.h"
#include "common/io/error_code.h"
#include "common/io/io_block.h"
#include "platform/file_handle.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

namespace common {

class TextOutput {
public:
    // Bytes are kept until this many are waiting, then written out in one call: the
    // block size the I/O floor writes in (goal: the streaming programs within 1.5x cat,
    // docs/performance.md). Memory stays the same whatever the output's size.
    static constexpr std::size_t buffer_size = 128 * 1024;

    TextOutput();
    ~TextOutput();
    TextOutput(TextOutput const&) = delete;
    TextOutput& operator=(TextOutput const&) = delete;

    // Creates the file, or empties an existing one; the empty name gives standard output.
    Status create(std::string const& name);
    Status write_text(std::string_view text) { return write_pieces(text); }
    // The text, then CR LF.
    Status write_line(std::string_view text) { return write_pieces(text, line_end); }
    // The pieces one after another, as write_text of each in turn would write them; no
    // length limit applies to their sum. Pieces that fit the buffer are copied into it
    // straight from where they lie, with no text built first and one check for all
    // (goal: the streaming programs within 1.5x cat, docs/performance.md).
    template<typename... Pieces>
    Status write_pieces(Pieces const&... pieces)
    {
        std::size_t const total = (std::string_view(pieces).size() + ...);
        if (m_buffered && total <= buffer_size - m_fill) {
            unsigned char* end = m_buffer.data() + m_fill;
            ((end = put(end, std::string_view(pieces))), ...);
            m_fill += total;
            m_written += total;
            return success();
        }
        return write_each({ std::string_view(pieces)... });
    }
    // Building in place: a place for count bytes (at most buffer_size) in the buffer,
    // or null when fewer are free or the output is a console or not open; then the
    // caller writes the text through the pointer and gives its length to commit(). Null
    // sends the caller to write_pieces, so that a full buffer is written out exactly
    // as the same text given to write_pieces would be.
    char* room(std::size_t count)
    {
        return m_buffered && count <= buffer_size - m_fill ? reinterpret_cast<char*>(m_buffer.data() + m_fill) : nullptr;
    }
    void commit(std::size_t count)
    {
        m_fill += count;
        m_written += count;
    }
    // How many bytes were given to the writes and to commit() since the file was created,
    // those still in the buffer included.
    std::uint64_t bytes_written() const { return m_written; }
    // Writes out what is buffered and releases the file; standard output is only flushed.
    Status close();
    std::string const& name() const { return m_name; }

private:
    static unsigned char* put(unsigned char* end, std::string_view piece)
    {
        if (!piece.empty())
            std::memcpy(end, piece.data(), piece.size());
        return end + piece.size();
    }
    // The pieces one by one, through as many flushes as they need; a console is flushed
    // after the last, so each prompt and line shows at once.
    Status write_each(std::initializer_list<std::string_view> pieces);
    Status flush();

    platform::FileHandle m_file;
    std::string m_name;
    IoBlock m_buffer;
    std::size_t m_fill { 0 };
    std::uint64_t m_written { 0 };
    bool m_console { false };
    // Open and not a console: bytes may wait in the buffer.
    bool m_buffered { false };
};

// Console texts on standard output, written at once: a line ends in CR LF. A tool
// writes them through write_console_text and write_console_line of report.h, which end
// the run when standard output cannot take them.
Status console_text(std::string_view text);
Status console_line(std::string_view text);

}

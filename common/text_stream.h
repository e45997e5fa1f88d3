#pragma once
// Text files and the standard streams, read line by line and written with CR LF.
//
// Reading: CR LF, CR alone and LF alone each end a line; a Ctrl-Z ends the input; a
// line keeps its first 255 bytes and the rest up to its line end is dropped.
#include "common/error_code.h"
#include "common/fixed_string.h"
#include "platform/file_handle.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace common {

constexpr char ctrl_z = 0x1A;

class TextInput {
public:
    TextInput();

    // Opens an existing file for reading only; the empty name gives standard input.
    Status open(std::string const& name);
    // True when the next byte is a Ctrl-Z or no data is left. Consumes nothing.
    bool at_end();
    Status read_line(Line& line);
    // True when the line read last was longer than 255 bytes, so its end was dropped.
    bool line_was_cut() const { return m_line_cut; }
    // Drops the rest of the current line, up to and including its line end.
    Status skip_to_line_end();

    struct Number {
        std::int32_t value { 0 };
        Status status;              // 106 when the typed token is not a number
        bool input_ended { false }; // only blanks and control bytes were left
    };
    // Blanks, tabs and line ends before the token are skipped, across lines; the
    // token's first 32 bytes count; the byte after it is not consumed.
    Number read_number();

    // Byte access for readers with rules of their own: the next byte (0 to 255),
    // or -1 when no data is left. A Ctrl-Z is returned like any other byte.
    int peek() { return m_position < m_fill || fill() ? m_buffer[m_position] : -1; }
    void take() { ++m_position; }
    // The bytes read ahead and not yet taken (none only when no data is left or a read
    // failed), for readers that scan many at once; take(count) consumes the first ones.
    std::string_view buffered()
    {
        if (m_position >= m_fill && !fill())
            return {};
        return { reinterpret_cast<char const*>(m_buffer.get() + m_position), m_fill - m_position };
    }
    void take(std::size_t count) { m_position += count; }
    // The first read failure met by peek or at_end, if any.
    Status read_status() const { return m_read_status; }

    Status close();
    std::string const& name() const { return m_name; }

private:
    bool fill();

    platform::FileHandle m_file;
    std::string m_name;
    std::unique_ptr<unsigned char[]> m_buffer;
    std::size_t m_position { 0 };
    std::size_t m_fill { 0 };
    bool m_data_ended { false };
    bool m_line_cut { false };
    Status m_read_status;
};

class TextOutput {
public:
    TextOutput();
    ~TextOutput();
    TextOutput(TextOutput const&) = delete;
    TextOutput& operator=(TextOutput const&) = delete;

    // Creates the file, or empties an existing one; the empty name gives standard output.
    Status create(std::string const& name);
    Status write_text(std::string_view text);
    // The text, then CR LF.
    Status write_line(std::string_view text);
    // How many bytes were given to write_text and write_line since the file was created.
    std::uint64_t bytes_written() const { return m_written; }
    // Writes out what is buffered and releases the file; standard output is only flushed.
    Status close();
    std::string const& name() const { return m_name; }

private:
    Status flush();

    platform::FileHandle m_file;
    std::string m_name;
    std::unique_ptr<unsigned char[]> m_buffer;
    std::size_t m_fill { 0 };
    std::uint64_t m_written { 0 };
    bool m_console { false };
};

// Console texts on standard output, written at once: a line ends in CR LF.
void write_console_text(std::string_view text);
void write_console_line(std::string_view text);

}

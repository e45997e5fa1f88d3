/*
 * Draws a progress line over itself on standard error: update takes the words from progress_text
 * and puts a carriage return before them and an erase sequence after, and clear takes the line
 * away. m_last spaces the writes out, and m_on_screen tells whether there is a line to erase.
 * Other text for the terminal needs a clear first.
 */
#include "boxindex/progress_line.h"

#include "platform/file_handle.h"

namespace boxindex {

namespace {

    constexpr auto update_interval = std::chrono::milliseconds(200);
    constexpr int standard_error = 2;

}

std::string grouped(std::uint64_t number)
{
    std::string const digits = std::to_string(number);
    std::string text;
    for (std::size_t at = 0; at < digits.size(); ++at) {
        // A comma goes where the digits left are a multiple of three: in 12345 before the 3, with
        // three left.
        if (at > 0 && (digits.size() - at) % 3 == 0)
            text += ',';
        text += digits[at];
    }
    return text;
}

std::string progress_text(std::size_t items_done, std::size_t items, std::uint64_t files, std::uint64_t bytes_done,
    std::uint64_t bytes, std::chrono::steady_clock::duration elapsed)
{
    std::string text = grouped(items_done) + "/" + grouped(items) + " images  " + grouped(files) + " files";
    double seconds = std::chrono::duration<double>(elapsed).count();
    // With no bytes done the rate would be 0, and the time left is divided by it.
    if (seconds < 0.5 || bytes_done == 0)
        return text;
    double rate = static_cast<double>(bytes_done) / seconds;
    text += "  " + grouped(static_cast<std::uint64_t>(rate / 1e6)) + " MB/s";
    if (bytes > bytes_done) {
        // Rounded to the nearest second. 101 gives 1:41; minutes do not turn into hours, so 3,700
        // gives 61:40.
        auto left = static_cast<std::uint64_t>(static_cast<double>(bytes - bytes_done) / rate + 0.5);
        char seconds_left[2] = { static_cast<char>('0' + left % 60 / 10), static_cast<char>('0' + left % 10) };
        text += "  ";
        text += std::to_string(left / 60);
        text += ':';
        text.append(seconds_left, 2);
        text += " left";
    }
    return text;
}

// Setting m_last one interval back lets the first update through at once. m_start must stay
// declared before m_last, which is computed from it.
ProgressLine::ProgressLine(bool shown)
    : m_shown(shown)
    , m_start(std::chrono::steady_clock::now())
    , m_last(m_start - update_interval)
{
}

ProgressLine::~ProgressLine() { clear(); }

void ProgressLine::update(std::size_t items_done, std::size_t items, std::uint64_t files, std::uint64_t bytes_done,
    std::uint64_t bytes, bool forced)
{
    if (!m_shown)
        return;
    auto now = std::chrono::steady_clock::now();
    if (!forced && now - m_last < update_interval)
        return;
    m_last = now;
    // A terminal that cannot take the line loses only the line.
    std::string line = "\r";
    line.append(progress_text(items_done, items, files, bytes_done, bytes, now - m_start));
    // Erases what a longer line before this one left at the end.
    line.append("\x1b[K");
    (void)platform::write_standard(standard_error, line);
    m_on_screen = true;
}

void ProgressLine::clear()
{
    // Writes nothing when no line is up, so repeated calls and the destructor's add no stray
    // output.
    if (!m_on_screen)
        return;
    (void)platform::write_standard(standard_error, "\r\x1b[K");
    m_on_screen = false;
}

}

#pragma once
// The one line on a terminal's standard error that tells how far add has come, rewritten
// in place: "12/340 images  4,210 files  18 MB/s  0:41 left". Off a terminal, or when
// asked to be quiet, it writes nothing. A report line written meanwhile goes through
// here, so that it never lands in the middle of the progress line.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace boxindex {

// 12,345: digits in groups of three.
std::string grouped(std::uint64_t number);

// The line for a state of the run; elapsed decides the rate and the time left.
std::string progress_text(std::size_t items_done, std::size_t items, std::uint64_t files, std::uint64_t bytes_done,
    std::uint64_t bytes, std::chrono::steady_clock::duration elapsed);

class ProgressLine {
public:
    explicit ProgressLine(bool shown);
    ~ProgressLine();
    ProgressLine(ProgressLine const&) = delete;
    ProgressLine& operator=(ProgressLine const&) = delete;

    // Rewrites the line, at most a few times a second unless forced.
    void update(std::size_t items_done, std::size_t items, std::uint64_t files, std::uint64_t bytes_done,
        std::uint64_t bytes, bool forced = false);
    bool shown() const { return m_shown; }
    // Takes the line off the terminal, so that other text can be written.
    void clear();

private:
    bool m_shown;
    bool m_on_screen { false };
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_last;
};

}

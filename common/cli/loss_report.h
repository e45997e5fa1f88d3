#pragma once
// What a run lost, cut or misread of its input: counted while the run goes on and told
// at its normal end as warnings on standard error, one line a kind,
//   "tool: warning: FILE: N KIND (first at line L)".
// Warnings never change an output byte or the exit status; one that cannot be written
// is let go.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// The kind every reader of text lines declares first: the lines its 255-byte working
// text cut.
constexpr std::string_view long_lines_kind = "lines longer than 255 bytes";

// How a kind's first place is named: a line counted from 1, or a record from 0.
enum class LossPlace { line, record };

class LossReport {
public:
    // tool: the program's lower-case name; file: the input as the tool's other messages
    // name it.
    LossReport(std::string_view tool, std::string file);

    // Declares a kind; kinds are told in the order they were declared. The result
    // names the kind in count().
    std::size_t kind(std::string_view text, LossPlace place = LossPlace::line);

    // Adds amount to a kind; where is the line or record it met, the first one kept.
    void count(std::size_t kind, std::uint64_t where, std::uint64_t amount = 1)
    {
        Kind& counted = m_kinds[kind];
        if (counted.total == 0)
            counted.first = where;
        counted.total += amount;
    }

    std::uint64_t total(std::size_t kind) const { return m_kinds[kind].total; }

    // Writes one warning line per kind with a count above 0.
    void tell() const;

private:
    struct Kind {
        std::string_view text;
        LossPlace place;
        std::uint64_t total { 0 };
        std::uint64_t first { 0 };
    };

    std::string_view m_tool;
    std::string m_file;
    std::vector<Kind> m_kinds;
};

// One warning line of a tool's own, "tool: warning: message", on standard error; a
// failure to write it is let go.
void tell_warning(std::string_view tool, std::string_view message);

}

/*
 * Splits the bytes into lines first and cuts each to 255 bytes afterwards, so the rest of a long
 * line is dropped and does not become a line of its own.
 */
#include "tests/support/text_lines.h"

#include <algorithm>

namespace suite_test {

namespace {

    std::vector<std::string> whole_lines(std::string const& bytes)
    {
        std::vector<std::string> lines;
        std::string line;
        bool open = false;
        for (std::size_t at = 0; at < bytes.size() && bytes[at] != '\x1a'; ++at) {
            char c = bytes[at];
            if (c == '\r' || c == '\n') {
                // Steps over the LF of a CR LF pair, which would otherwise add an empty line.
                if (c == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n')
                    ++at;
                lines.push_back(line);
                line.clear();
                open = false;
            } else {
                line += c;
                open = true;
            }
        }
        // A last line without an ending still counts; after a line ending nothing is added.
        if (open)
            lines.push_back(line);
        return lines;
    }

}

std::vector<std::string> text_lines(std::string const& bytes)
{
    std::vector<std::string> lines = whole_lines(bytes);
    for (auto& line : lines)
        line.resize(std::min<std::size_t>(line.size(), 255));
    return lines;
}

}

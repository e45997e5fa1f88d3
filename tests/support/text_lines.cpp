#include "tests/support/text_lines.h"

namespace suite_test {

std::vector<std::string> text_lines(std::string const& bytes)
{
    std::vector<std::string> lines;
    std::string line;
    bool open = false;
    for (std::size_t at = 0; at < bytes.size() && bytes[at] != '\x1a'; ++at) {
        char c = bytes[at];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n')
                ++at;
            lines.push_back(line.substr(0, 255));
            line.clear();
            open = false;
        } else {
            line += c;
            open = true;
        }
    }
    if (open)
        lines.push_back(line.substr(0, 255));
    return lines;
}

}

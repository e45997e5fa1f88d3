#pragma once
// Expected lines of a text file, worked out independently of the programs' reader.
#include <string>
#include <vector>

namespace suite_test {

// The lines as the text layer reads them: CR LF, CR or LF ends a line, a Ctrl-Z ends
// the input, a line keeps its first 255 bytes.
std::vector<std::string> text_lines(std::string const& bytes);

}

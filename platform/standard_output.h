#pragma once
// Whether standard output, as the caller received it, is a given file.
#include <string>

namespace platform {

// True when standard output is a regular file and is the same file on disk as the
// named one; the empty name stands for standard input. A program that reads that file
// while appending to it would read its own output without end.
bool standard_output_is_file(std::string const& name);

}

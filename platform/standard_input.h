#pragma once
// Whether standard input, as the caller received it, is a given file.
#include <string>

namespace platform {

// True when standard input is a regular file and is the same file on disk as the named
// one. A program that reads standard input must not create that file: creating it
// would empty the input before it is read.
bool standard_input_is_file(std::string const& name);

}

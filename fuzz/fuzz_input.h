#pragma once
// Fuzz inputs as files: the readers under test open files by name, so each input is
// written to an in-memory file reachable through /proc/self/fd.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// The name of a file that holds exactly the given bytes until the next call.
std::string as_file(std::uint8_t const* data, std::size_t size);

// The name of an in-memory file of this process alone, for a program's output: each
// call makes a new one, so fuzzers running side by side never share a file.
std::string private_file(char const* label);

}

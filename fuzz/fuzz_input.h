#pragma once
// Fuzz inputs as files: the readers under test open files by name, so each input is
// written to an in-memory file reachable through /proc/self/fd.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// The name of a file that holds exactly the given bytes until the next call.
std::string as_file(std::uint8_t const* data, std::size_t size);

}

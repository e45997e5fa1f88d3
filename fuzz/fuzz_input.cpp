/*
 * Keeps inputs and outputs in memory files, named through descriptors that stay open because the
 * names depend on them.
 */
#include "fuzz/fuzz_input.h"

#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace fuzz {

std::string as_file(std::uint8_t const* data, std::size_t size)
{
    static int const descriptor = memfd_create("fuzz-input", 0);
    // Every call reuses one file; without emptying it, a shorter input would keep the tail of a
    // longer one.
    if (descriptor < 0 || ftruncate(descriptor, 0) != 0)
        std::abort();
    std::size_t written = 0;
    while (written < size) {
        ssize_t put = pwrite(descriptor, data + written, size - written, static_cast<off_t>(written));
        if (put <= 0)
            std::abort();
        written += static_cast<std::size_t>(put);
    }
    return "/proc/self/fd/" + std::to_string(descriptor);
}

std::string private_file(char const* label)
{
    int descriptor = memfd_create(label, 0);
    if (descriptor < 0)
        std::abort();
    return "/proc/self/fd/" + std::to_string(descriptor);
}

}

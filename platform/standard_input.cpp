/*
 * Compares device and inode numbers, since one file can have several names; a failed lookup counts
 * as different.
 */
#include "platform/standard_input.h"

#include <sys/stat.h>

namespace platform {

bool standard_input_is_file(std::string const& name)
{
    struct stat input {
    }, file {};
    if (::fstat(0, &input) != 0 || !S_ISREG(input.st_mode))
        return false;
    return ::stat(name.c_str(), &file) == 0 && file.st_dev == input.st_dev && file.st_ino == input.st_ino;
}

}

/*
 * Compares device and inode numbers of descriptor 1 and the other file; a failed lookup on either
 * side counts as different.
 */
#include "platform/standard_output.h"

#include <sys/stat.h>

namespace platform {

bool standard_output_is_file(std::string const& name)
{
    struct stat output { }, file { };
    if (::fstat(1, &output) != 0 || !S_ISREG(output.st_mode))
        return false;
    int found = name.empty() ? ::fstat(0, &file) : ::stat(name.c_str(), &file);
    return found == 0 && file.st_dev == output.st_dev && file.st_ino == output.st_ino;
}

}

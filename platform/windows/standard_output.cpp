/*
 * Tells by disk identity whether standard output goes to the named file, an empty name meaning
 * whatever standard input is.
 */
#include "platform/standard_output.h"
#include "platform/windows/file_index.h"

#include <windows.h>

namespace platform {

bool standard_output_is_file(std::string const& name)
{
    auto output = identity_of_handle(::GetStdHandle(STD_OUTPUT_HANDLE));
    if (!output || !output->on_disk)
        return false;
    auto file = name.empty() ? identity_of_handle(::GetStdHandle(STD_INPUT_HANDLE)) : identity_of_name(name);
    return file && *file == *output;
}

}

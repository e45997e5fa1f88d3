/*
 * Compares the disk identity of standard input with that of the named file, which is opened only
 * when the input is on disk.
 */
#include "platform/standard_input.h"
#include "platform/windows/file_index.h"

#include <windows.h>

namespace platform {

bool standard_input_is_file(std::string const& name)
{
    auto input = identity_of_handle(::GetStdHandle(STD_INPUT_HANDLE));
    if (!input || !input->on_disk)
        return false;
    auto file = identity_of_name(name);
    return file && *file == *input;
}

}

#include "common/io/named_files.h"

#include <cerrno>

namespace common {

namespace {

    // The host's own answers: no file has the empty name, and no name holds a NUL byte.
    Status name_fault(std::string const& name)
    {
        if (name.empty())
            return failure(error::file_not_found, ENOENT);
        if (name.find('\0') != std::string::npos)
            return failure(error::file_not_found, EINVAL);
        return success();
    }

}

bool names_a_file(std::string const& name) { return name_fault(name).ok(); }

Status open_named_file(TextInput& input, std::string const& name)
{
    if (Status fault = name_fault(name); fault.failed())
        return fault;
    return input.open(name);
}

Status create_named_file(TextOutput& output, std::string const& name)
{
    if (Status fault = name_fault(name); fault.failed())
        return fault;
    return output.create(name);
}

}

#include "vollist/named_files.h"

#include <cerrno>

namespace items {

namespace {

    // The host's own answers: no file has the empty name, and no name holds a NUL byte.
    common::Status name_fault(std::string const& name)
    {
        if (name.empty())
            return common::failure(common::error::file_not_found, ENOENT);
        if (name.find('\0') != std::string::npos)
            return common::failure(common::error::file_not_found, EINVAL);
        return common::success();
    }

}

common::Status open_named_file(common::TextInput& input, std::string const& name)
{
    if (common::Status fault = name_fault(name); fault.failed())
        return fault;
    return input.open(name);
}

common::Status create_named_file(common::TextOutput& output, std::string const& name)
{
    if (common::Status fault = name_fault(name); fault.failed())
        return fault;
    return output.create(name);
}

}

/*
 * Closes the output before reporting a failed read, because that report ends the run.
 */
#include "common/read_check.h"

namespace common {

void check_read(Reporter const& report, Status status, TextInput& input, TextOutput& output)
{
    if (status.ok())
        return;
    report.check(output.close(), "write", output.name());
    report.check(status, "read", input.name());
}

}

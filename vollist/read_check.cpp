/*
 * After a failed read, closes the output first, so that a write failure is reported before it.
 */
#include "vollist/read_check.h"

namespace items {

void check_read(common::Reporter const& report, common::Status status, common::TextInput& input,
    common::TextOutput& output)
{
    if (status.ok())
        return;
    report.check(output.close(), "write", output.name());
    report.check(status, "read", input.name());
}

}

#pragma once
// How the directory-listing tools end when their input fails them part way.
#include "common/error_code.h"
#include "common/report.h"
#include "common/text_stream.h"

namespace common {

// On a failed read, the lines already converted are written out before the failure is
// reported, so a run that stops keeps everything it finished.
void check_read(Reporter const& report, Status status, TextInput& input, TextOutput& output);

}

#pragma once
// Runs boxindex in a test's scratch folder, where the catalogue and images are.
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"

#include <string>
#include <vector>

namespace suite_test {

// as_nobody runs it as the unprivileged user, so that write bits are enforced.
RunResult boxindex(ScratchDir const& scratch, std::vector<std::string> arguments, bool as_nobody = false);

}

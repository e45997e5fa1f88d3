/*
 * Starts the boxindex tool with the scratch folder as its working directory, so relative names in
 * the arguments resolve there.
 */
#include "tests/support/boxindex_run.h"

#include <utility>

namespace suite_test {

RunResult boxindex(ScratchDir const& scratch, std::vector<std::string> arguments, bool as_nobody)
{
    RunOptions options;
    options.program = tool_path("boxindex");
    options.arguments = std::move(arguments);
    options.directory = scratch.path();
    options.as_unprivileged_user = as_nobody;
    return run_program(options);
}

}

#pragma once
// The console dialogue of the directory-listing tools: a prompt, then a typed answer.
#include "common/cli/report.h"
#include "common/io/text_stream.h"

#include <string>
#include <string_view>

namespace common {

// Writes the prompt as a line and reads the answer as a whole line: up to 255 bytes,
// nothing trimmed, commas kept. At the end of the console input the answer is empty.
std::string console_answer(Reporter const& report, TextInput& console, std::string_view prompt);
// The same answer, read without its prompt: for a tool that writes its prompts later.
std::string console_answer(Reporter const& report, TextInput& console);

}

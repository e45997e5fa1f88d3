// The three file-list converters, each fed a whole input: whatever the bytes, the output
// is list text that ends in the lone closing quote, and no line of it is empty.
#include "fuzz/fuzz_input.h"
#include "fuzz/tools/tool_main.h"
#include "tests/support/scratch.h"

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

std::string const output_name = fuzz::private_file("converters-fuzz-output");

void check_output()
{
    std::string output = suite_test::read_file(output_name);
    if (output.empty() || output.back() != '"')
        std::abort();
    // Every line end is part of a closing sequence: a quote, CR, LF.
    for (auto at = output.find("\r\n"); at != std::string::npos; at = output.find("\r\n", at + 2))
        if (at == 0 || output[at - 1] != '"')
            std::abort();
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The programs' console lines go nowhere.
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string input_name = fuzz::as_file(data, size);
    for (auto run : { lstconv_main, netconv_main, brentcnv_main }) {
        std::string program = "converter";
        char* argv[] = { program.data(), input_name.data(), const_cast<char*>(output_name.c_str()), nullptr };
        if (run(3, argv) != 0)
            std::abort();
        check_output();
    }
    return 0;
}

// The file-list converters, each fed a whole input: whatever the bytes, the output is list
// text. The PCBoard converters end it in the lone closing quote, and no line of it is
// empty; fbbsconv ends every line, and each one is a whole entry: a quoted name field and
// a quoted description.
#include "fuzz/fuzz_input.h"
#include "fuzz/tools/tool_main.h"
#include "tests/support/scratch.h"

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

std::string const output_name = fuzz::private_file("converters-fuzz-output");

void check_pcboard_output()
{
    std::string output = suite_test::read_file(output_name);
    if (output.empty() || output.back() != '"')
        std::abort();
    // Every line end is part of a closing sequence: a quote, CR, LF.
    for (auto at = output.find("\r\n"); at != std::string::npos; at = output.find("\r\n", at + 2))
        if (at == 0 || output[at - 1] != '"')
            std::abort();
}

void check_files_bbs_output()
{
    std::string output = suite_test::read_file(output_name);
    if (!output.empty() && !output.ends_with("\r\n"))
        std::abort();
    for (std::size_t start = 0; start < output.size();) {
        std::size_t end = output.find("\r\n", start);
        std::string_view line(output.data() + start, end - start);
        // The line reader splits at every CR and LF, so none is left inside a line.
        if (line.size() < 5 || line.front() != '"' || line.back() != '"' || line.find_first_of("\r\n") != line.npos
            || line.find("\",\"") == line.npos)
            std::abort();
        start = end + 2;
    }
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
        check_pcboard_output();
    }
    std::string program = "fbbsconv";
    char* argv[] = { program.data(), input_name.data(), const_cast<char*>(output_name.c_str()), nullptr };
    if (fbbsconv_main(3, argv) != 0)
        std::abort();
    check_files_bbs_output();
    return 0;
}

// recdump: writes a record file in its readable text form on standard output.
// Usage: recdump INDXREC|BBSREC <records>
#include "tests/support/record_text.h"
#include "tests/support/scratch.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv)
{
    std::string type = argc == 3 ? argv[1] : "";
    if (type != "INDXREC" && type != "BBSREC") {
        std::fputs("usage: recdump INDXREC|BBSREC <records>\n", stderr);
        return 2;
    }
    try {
        std::string text = suite_test::dump_records(type, suite_test::read_file(argv[2]));
        std::fwrite(text.data(), 1, text.size(), stdout);
    } catch (std::exception const& failure) {
        std::fprintf(stderr, "recdump: %s\n", failure.what());
        return 1;
    }
    return 0;
}

// recmake: turns the readable text form of a record file into the record file.
// Usage: recmake <text> <records>
#include "tests/support/record_text.h"
#include "tests/support/scratch.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: recmake <text> <records>\n", stderr);
        return 2;
    }
    try {
        suite_test::write_file(argv[2], suite_test::make_records(suite_test::read_file(argv[1])));
    } catch (std::exception const& failure) {
        std::fprintf(stderr, "recmake: %s\n", failure.what());
        return 1;
    }
    return 0;
}

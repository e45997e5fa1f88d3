// A converter or filter whose named input fails part way, as on a bad sector
// (tests/tools/read_fault.cpp, preloaded): the input is read ahead of the conversion, yet
// the run stops where a reader taking block after block meets the failure, with every
// line of the blocks before it converted, and reports the read, also when the bad block
// lies further on than the blocks read ahead, or in the last, short block.
#include "common/io/text_stream.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

using namespace suite_test;

namespace {

constexpr std::size_t block = common::TextInput::block_size;
// Lines of 64 bytes, so that every block of the input ends with a line.
constexpr std::size_t line_size = 64;
constexpr std::size_t lines_a_block = block / line_size;
constexpr std::size_t input_lines = 8 * lines_a_block + 10;

std::string list_line(std::size_t number)
{
    char line[96];
    std::snprintf(line, sizeof line, "F%07zu.ZIP    12345  03-17-87  Sample archive number %07zu\r\n", number, number);
    return line;
}

std::string converted_line(std::size_t number)
{
    char line[96];
    std::snprintf(line, sizeof line, "\"F%07zu.ZIP\",\"Sample archive number %07zu\"\r\n", number, number);
    return line;
}

RunResult run_with_fault(std::string const& tool, ScratchDir const& scratch, std::string const& fault)
{
    RunOptions options;
    options.program = "/bin/sh";
    options.arguments = { "-c",
        "LD_PRELOAD=\"$1\" SUITE_READ_FAULT=\"$2\" ASAN_OPTIONS=verify_asan_link_order=0 exec \"$0\" in.txt out.txt",
        tool_path(tool).string(), SUITE_READ_FAULT_LIBRARY, fault };
    options.directory = scratch.path();
    return run_program(options);
}

}

TEST(NamedInputReadFailure, StopsAtTheBadBlockWithTheBlocksBeforeItConverted)
{
    std::string input;
    for (std::size_t i = 0; i < input_lines; ++i)
        input += list_line(i);
    ASSERT_EQ(list_line(0).size(), line_size);
    struct Row {
        std::size_t bad_byte;
        std::size_t good_blocks; // read whole before the bad one
    };
    Row const rows[] = {
        { 0, 0 },
        { block + 5, 1 },
        { 6 * block + 70, 6 }, // beyond the blocks read ahead while the first are converted
        { input.size() - 1, 8 }, // in the last block, shorter than the others
    };
    for (std::string tool : { "lstconv", "sealline" }) {
        for (auto const& row : rows) {
            SCOPED_TRACE(tool + ", byte " + std::to_string(row.bad_byte));
            ScratchDir scratch;
            write_file(scratch / "in.txt", input);
            RunResult result = run_with_fault(tool, scratch, "in.txt@" + std::to_string(row.bad_byte));
            EXPECT_EQ(result.status, 1);
            EXPECT_EQ(result.errors, tool + ": cannot read in.txt: Input/output error\n");
            std::size_t const good_lines = row.good_blocks * lines_a_block;
            std::string expected;
            if (tool == "sealline") {
                // Each line gets the final quote it lacks.
                for (std::size_t i = 0; i < good_lines; ++i)
                    expected.append(list_line(i), 0, line_size - 2).append("\"\r\n");
            } else {
                for (std::size_t i = 0; i < good_lines; ++i)
                    expected += converted_line(i);
                // The last entry is left open: a continuation might have followed it.
                if (!expected.empty())
                    expected.resize(expected.size() - 3);
            }
            std::string const output = read_file(scratch / "out.txt");
            EXPECT_EQ(output.size(), expected.size());
            EXPECT_TRUE(output == expected) << "the lines before the failure differ";
        }
    }
}

// A run whose input fails part way keeps what it converted: the output holds every line
// converted before the failure, as a run that writes each line at once leaves it, and
// the failure is reported after it.
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>
#include <string>

using namespace suite_test;

TEST(FailureKeepsOutput, LinesConvertedBeforeAReadFailureAreWrittenOut)
{
    struct Row {
        std::string tool;
        std::string input;
        std::string output; // the entry left open stays open: no final quote
    };
    Row const rows[] = {
        { "lstconv",
            "ABC.ZIP         12345  03-17-87  Sample archive\r\n"
            "                               | of two parts\r\n"
            "DEF.ZIP          2048  01-02-90  Other\r\n",
            "\"ABC     .ZIP\",\"Sample archive of two parts\"\r\n\"DEF     .ZIP\",\"Other" },
        { "netconv",
            " ABC.ZIP         12345  03-17-87  Sample archive\r\n"
            " DEF.ZIP          2048  01-02-90  Other\r\n",
            "\"ABC     .ZIP\",\"Sample archive\"\r\n\"DEF     .ZIP\",\"Other" },
        { "brentcnv",
            "ABC.ZIP         12345  03-17-87  Sample archive \r\n"
            "DEF.ZIP          2048  01-02-90  Other \r\n",
            "\"ABC     .ZIP\",\"Sample archive\"\r\n\"DEF     .ZIP\",\"Other" },
        { "fbbsconv",
            "ABC.ZIP  Sample archive\r\n"
            "  of two parts\r\n"
            "DEF.ZIP  Other\r\n",
            "\"ABC     .ZIP\",\"Sample archive of two parts\"\r\n\"DEF     .ZIP\",\"Other" },
        { "sealline", "\"A\",1,\"open\r\n\"B\",2,\"closed\"\r\n", "\"A\",1,\"open\"\r\n\"B\",2,\"closed\"\r\n" },
        { "padcols", "A.ZIP,1,03-17-87,SW1\r\n", "A.ZIP,1,03-17-87,SW1,\"\",\"\"\r\n" },
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.tool);
        ScratchDir scratch;
        RunOptions options;
        options.program = tool_path(row.tool);
        options.directory = scratch.path();
        options.arguments = { "", "out.txt" };
        options.standard_input = row.input;
        options.input_fails_after_it = true;
        options.time_limit = std::chrono::seconds(20);
        RunResult result = run_program(options);
        EXPECT_FALSE(result.timed_out);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.errors, row.tool + ": cannot read standard input: Resource temporarily unavailable\n");
        EXPECT_EQ(read_file(scratch / "out.txt"), row.output);
    }
}

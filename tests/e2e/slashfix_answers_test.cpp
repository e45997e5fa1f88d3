// slashfix's source /dev/stdin is the rest of standard input after the answers, from a
// pipe and from a file alike, whatever ends the answer lines: a CR alone makes the
// program read the byte after it, which stays the source's first byte. Any path that
// leads to the program's own standard input names it, a link to /dev/stdin too.
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>
#include <string>

using namespace suite_test;

TEST(SlashfixAnswers, TheSourceOfStandardInputStartsAfterTheAnswers)
{
    std::string const records = "A,1,3/5/87\r\n";
    for (std::string source : { "/dev/stdin", "/dev/fd/0", "/dev/./stdin", "/proc/thread-self/fd/0", "stdin-link" }) {
        for (std::string line_end : { "\r\n", "\r", "\n" }) {
            for (std::string feed : { "cat answers | ", "" }) {
                std::string redirection = feed.empty() ? " < answers" : "";
                SCOPED_TRACE(source + " " + feed + (line_end == "\r" ? "CR" : line_end == "\n" ? "LF" : "CR LF"));
                ScratchDir scratch;
                write_file(scratch / "answers", source + line_end + "dst" + line_end + records);
                RunResult result = run_shell(scratch.path(),
                    "ln -s /dev/stdin stdin-link && " + feed + programs_under_test().shell_command("slashfix")
                        + redirection + " > /dev/null");
                EXPECT_EQ(result.status, 0);
                EXPECT_EQ(result.errors, "");
                EXPECT_EQ(read_file(scratch / "dst"), "A,1,03-05-87\r\n");
            }
        }
    }
}

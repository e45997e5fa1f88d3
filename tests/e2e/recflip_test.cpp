// recflip: the round trips text -> records -> text, and the keyboard break at the menu.
// Which answers select which mode is shown by the fixture folders of tests/e2e/recflip/.
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace suite_test;

namespace {

// Runs the tool once in the scratch folder, with the answer as its standard input. The tool works
// on fixed file names there, so a test feeds one run with the files another left behind.
RunResult recflip(ScratchDir const& scratch, std::string const& answer)
{
    RunOptions options;
    options.program = tool_path("recflip");
    options.directory = scratch.path();
    options.standard_input = answer;
    return run_program(options);
}

}

TEST(RecflipRoundTrip, ListTextThroughRecordsComesBackUnchanged)
{
    // The names are filled out to 12 characters, as in "ABC" plus five blanks plus ".ZIP". The
    // rows also cover a comma and quotes inside a field, bytes above 127 and an empty description.
    std::string lines = "\"ABC     .ZIP\",\"Sample archive, with a comma\"\r\n"
                        "\"PKZ110  .EXE\",\"\x81\xe1 CP437 bytes and \"inner\" quotes\"\r\n"
                        "\"categoryxxxx\",\"\"util\"\"\r\n"
                        "\"X       .Y  \",\"\"\r\n";
    // 238 characters and the two quotes make a field of 240.
    lines += "\"LONG    .TXT\",\"" + std::string(238, 'd') + "\"\r\n";
    ScratchDir scratch;
    write_file(scratch / "bbs.seq", lines);
    ASSERT_EQ(recflip(scratch, "1\r\n").status, 0);
    // Mode 1 writes bbs.rnd but mode 4 reads bbsout.rnd, so the copy links the two runs. The
    // result lands in bbsout.seq, which leaves the source text out of the comparison.
    fs::copy_file(scratch / "bbs.rnd", scratch / "bbsout.rnd");
    ASSERT_EQ(recflip(scratch, "4\r\n").status, 0);
    EXPECT_EQ(first_difference(lines, read_file(scratch / "bbsout.seq")), "");
}

TEST(RecflipRoundTrip, IndexTextThroughRecordsComesBackUnchanged)
{
    // The numbers include a negative one and 2147483647, the largest a signed 32-bit integer
    // holds.
    std::string lines = "\"README  .TXT\",512,\"03-17-87\",\"DISK01\",\"\",\"\"\r\n"
                        "\"NEG\",-7,\"\",\"SW7\",\"util\",\"desc, with, commas\"\r\n"
                        "\"BIG     .ARC\",2147483647,\"12-25-89\",\"SHAREDISK04\",\"games\",\"\x82t\xe9\"\r\n";
    ScratchDir scratch;
    write_file(scratch / "idx.seq", lines);
    ASSERT_EQ(recflip(scratch, "2\r\n").status, 0);
    // Mode 3 takes its records from out.rnd, not from the idx.rnd that mode 2 wrote.
    fs::copy_file(scratch / "idx.rnd", scratch / "out.rnd");
    ASSERT_EQ(recflip(scratch, "3\r\n").status, 0);
    EXPECT_EQ(first_difference(lines, read_file(scratch / "out.txt")), "");
}

TEST(RecflipRoundTrip, TwoRunsOnTheSameInputGiveIdenticalRecordFiles)
{
    ScratchDir scratch;
    // Each text of the first record is longer than its counterpart in the second, so bytes left
    // over from it would show there.
    write_file(scratch / "idx.seq", "\"LONGER NAME\",1,\"date\",\"vol\",\"cat\",\"a long description\"\r\n\"A\",2,,,,\r\n");
    ASSERT_EQ(recflip(scratch, "2\r\n").status, 0);
    // Kept in memory because the next run writes the same file name.
    std::string first = read_file(scratch / "idx.rnd");
    ASSERT_EQ(recflip(scratch, "2\r\n").status, 0);
    EXPECT_EQ(first, read_file(scratch / "idx.rnd"));
    // The second record's unused bytes are zero, not left over from the first.
    EXPECT_EQ(first.substr(315 + 1 + 3, 12), std::string(12, '\0'));
}

TEST(RecflipBreak, CtrlCAtTheMenuEndsWith255AndTouchesNothing)
{
    ScratchDir scratch;
    // With this input present, a conversion started by mistake would leave a bbs.rnd behind.
    write_file(scratch / "bbs.seq", "\"A\",\"b\"\r\n");
    RunOptions options;
    options.program = tool_path("recflip");
    options.directory = scratch.path();
    // An open input keeps the program waiting at the menu; at end of input it could finish before
    // the break arrives.
    options.hold_input_open = true;
    options.interrupt_when_output_holds = "(bbsout.rnd>>bbsout.seq)\r\n";
    RunResult result = run_program(options);
    EXPECT_EQ(result.status, 255);
    EXPECT_EQ(result.errors, "");
    EXPECT_FALSE(fs::exists(scratch / "bbs.rnd"));
}

// A console that fails to read is a failure, not an answer that selects nothing.
TEST(RecflipConsole, AnAnswerThatCannotBeReadIsReported)
{
    // The read fails either before any character or after " 2", which has no line end. Taking that
    // partial answer as mode 2 would convert idx.seq and create idx.rnd.
    for (std::string typed : { "", " 2" }) {
        SCOPED_TRACE(typed);
        ScratchDir scratch;
        write_file(scratch / "idx.seq", "\"A\",\"b\"\r\n");
        RunOptions options;
        options.program = tool_path("recflip");
        options.directory = scratch.path();
        options.standard_input = typed;
        options.input_fails_after_it = true;
        RunResult result = run_program(options);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.errors, "recflip: cannot read standard input: Resource temporarily unavailable\n");
        EXPECT_FALSE(fs::exists(scratch / "idx.rnd"));
    }
}

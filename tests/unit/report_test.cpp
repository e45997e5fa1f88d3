// A failing run keeps what it converted: the kept outputs are written out before the
// report, and a failure to write them out is the one reported.
#include "common/cli/report.h"

#include "common/io/record_file.h"
#include "common/io/text_stream.h"
#include "tests/support/scratch.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

using namespace suite_test;

namespace {

// A run that has converted a line and a record, both still buffered, when its input fails.
[[noreturn]] void fail_with_buffered_output(std::string const& text_name, std::string const& record_name)
{
    common::Reporter report { "recflip" };
    common::TextOutput text;
    common::RecordFile<common::BBSREC> records;
    // 99 differs from the status 1 the tests expect, so a failed setup cannot pass for the failure
    // under test.
    if (text.create(text_name).failed() || records.create(record_name).failed())
        std::_Exit(99);
    // From here on the report knows the output and the name to use for it in a message; fail()
    // writes it out before ending the process.
    common::KeptOutput kept_text { report, text, "out.txt" };
    common::KeptOutput kept_records { report, records, "out.rnd" };
    // Keeps the record in memory, so it reaches the file only if fail() writes it out.
    records.write_behind(256);
    common::BBSREC record;
    record.FILENAME.assign("\"A.ZIP\"");
    (void)records.write(record);
    (void)text.write_line("first");
    report.fail("read", "bbs.seq", "Input/output error");
}

[[noreturn]] void fail_with_output_on_full_device()
{
    common::Reporter report { "sealline" };
    common::TextOutput text;
    if (text.create("/dev/full").failed())
        std::_Exit(99);
    // Creating the output on the full device worked and the line is only buffered, so the error
    // first appears when fail() writes it out.
    common::KeptOutput kept { report, text, "full" };
    (void)text.write_line("buffered");
    report.fail("read", "in.txt", "Input/output error");
}

[[noreturn]] void fail_after_letting_go()
{
    common::Reporter report { "padcols" };
    {
        common::TextOutput full;
        if (full.create("/dev/full").failed())
            std::_Exit(99);
        (void)full.write_line("never written out");
        // Declared after the stream, so it is destroyed first, and the report lets go of the
        // output while the stream still exists.
        common::KeptOutput kept { report, full, "full" };
    }
    report.fail("some message");
}

}

TEST(ReportDeathTest, AFailureWritesOutTheKeptOutputsFirst)
{
    ScratchDir scratch;
    std::string text_name = (scratch / "out.txt").string();
    std::string record_name = (scratch / "out.rnd").string();
    // The function runs in a child process, and the files it leaves are read here afterwards. The
    // pattern is anchored at both ends, so a second message would fail the test.
    EXPECT_EXIT(fail_with_buffered_output(text_name, record_name), testing::ExitedWithCode(1),
        "^recflip: cannot read bbs.seq: Input/output error\n$");
    EXPECT_EQ(read_file(text_name), "first\r\n");
    EXPECT_EQ(read_file(record_name).size(), common::BBSREC::size);
}

TEST(ReportDeathTest, AKeptOutputThatCannotBeWrittenOutIsTheFailureReported)
{
    // The input error passed to fail() gives way to the write error, which is the only message.
    EXPECT_EXIT(fail_with_output_on_full_device(), testing::ExitedWithCode(1),
        "^sealline: cannot write full: No space left on device\n$");
}

TEST(ReportDeathTest, AnOutputLetGoIsNotWrittenOutAgain)
{
    // The stream's own failure to write out its line on destruction adds no message and does not
    // change the status.
    EXPECT_EXIT(fail_after_letting_go(), testing::ExitedWithCode(1), "^padcols: some message\n$");
}

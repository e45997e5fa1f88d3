/*
 * Counts losses of several kinds in a report and compares the warnings it prints on standard
 * error, captured through a temporary file.
 */
#include "common/cli/loss_report.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

// Runs fn with standard error sent to a temporary file and gives what it wrote.
template<typename Fn> std::string standard_error_of(Fn fn)
{
    std::FILE* capture = std::tmpfile();
    // The swap is made on descriptor 2 itself, so the old one is kept in a duplicate. fn has to
    // return, or standard error stays redirected.
    int saved = dup(2);
    dup2(fileno(capture), 2);
    fn();
    dup2(saved, 2);
    close(saved);
    std::string text;
    // Both descriptors share one file position, which stands at the end after the writes.
    std::rewind(capture);
    for (int byte; (byte = std::fgetc(capture)) != EOF;)
        text.push_back(static_cast<char>(byte));
    std::fclose(capture);
    return text;
}

TEST(LossReport, TellsKindsWithACountInTheirOrderAndNoneWithout)
{
    common::LossReport report("lstconv", "CPM.DIR");
    auto long_lines = report.kind("lines longer than 255 bytes");
    auto unnamed = report.kind("lines kept as text without a name");
    auto unused = report.kind("output lines longer than 255 bytes");
    auto fragment = report.kind("trailing bytes that are no whole record", common::LossPlace::record);
    // Counted before long_lines, yet told after it: the order is that of the kind() calls. The
    // first place counted, 2, is the one shown.
    report.count(unnamed, 2);
    report.count(unnamed, 9);
    report.count(long_lines, 40);
    // The place is 7 and the amount 100; without an amount a call counts one.
    report.count(fragment, 7, 100);
    EXPECT_EQ(report.total(unused), 0u);
    EXPECT_EQ(standard_error_of([&] { report.tell(); }),
        "lstconv: warning: CPM.DIR: 1 lines longer than 255 bytes (first at line 40)\n"
        "lstconv: warning: CPM.DIR: 2 lines kept as text without a name (first at line 2)\n"
        "lstconv: warning: CPM.DIR: 100 trailing bytes that are no whole record (first at record 7)\n");
}

TEST(LossReport, NothingCountedTellsNothing)
{
    common::LossReport report("sealline", "standard input");
    report.kind("lines longer than 255 bytes");
    EXPECT_EQ(standard_error_of([&] { report.tell(); }), "");
}

}

// tagmerge and tagmerg8 when a read of one of their inputs fails at a chosen record, as
// on a bad sector (tests/tools/read_fault.cpp, preloaded): the run stops where a run
// that reads record by record meets the failure, with the records before it written,
// and a failure met before the output is created leaves an existing output as it was.
#include "common/formats/records.h"
#include "tests/support/record_text.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace fs = std::filesystem;
using namespace suite_test;

namespace {

// Six zero-padded digits make text order the same as number order, so a list written by counting
// up is in name order: 7 gives "000007  .ZIP", which sorts before "000010  .ZIP".
std::string name_of(int number)
{
    char name[32];
    std::snprintf(name, sizeof name, "\"%06d  .ZIP\"", number);
    return name;
}

// Every description is an empty quoted field, so each record has to be looked up in the list.
std::string index_file(int records)
{
    std::string file;
    for (int i = 0; i < records; ++i) {
        common::INDXREC record;
        record.FILENAME.assign(name_of(i));
        record.DESC.assign("\"\"");
        append_record(file, record);
    }
    return file;
}

// Each description carries its record's number, so a description taken from the wrong list record
// shows in the output.
std::string list_file(int records)
{
    std::string file;
    for (int i = 0; i < records; ++i) {
        common::BBSREC record;
        record.FILENAME.assign(name_of(i));
        record.DESC.assign("\"about " + std::to_string(i) + "\"");
        append_record(file, record);
    }
    return file;
}

// The arguments after the script become $0 (the tool), $1 (the library) and $2 (the fault). The
// variables are set on the exec line, so the shell itself starts without the preloaded library,
// and exec makes the status the tool's own. An AddressSanitizer build would otherwise refuse to
// start with another library loaded ahead of its runtime.
RunResult merge_with_fault(std::string const& tool, ScratchDir const& scratch, std::string const& fault)
{
    RunOptions options;
    options.program = "/bin/sh";
    options.arguments = { "-c",
        "LD_PRELOAD=\"$1\" SUITE_READ_FAULT=\"$2\" ASAN_OPTIONS=verify_asan_link_order=0 exec \"$0\" idx.rnd "
        "bbs.rnd out.rnd",
        tool_path(tool).string(), SUITE_READ_FAULT_LIBRARY, fault };
    options.directory = scratch.path();
    options.standard_input = "d\r\n";
    return run_program(options);
}

}

TEST(TagmergeReadFailure, StopsWhereARecordByRecordRunMeetsIt)
{
    struct Row {
        std::string what;
        std::string fault; // FILE@BYTE
        int status;
        std::string end_of_output;
        std::string errors;
        int records_written;
        // When true, records_written is not looked at.
        bool old_output_kept;
    };
    // Both faults lie inside a record counted from 0: byte 7 * 272 + 20 = 1924 is in list record 7
    // (1904 to 2175), byte 40 * 315 + 3 = 12603 in index record 40 (12600 to 12914). The screen
    // counts from 1, hence 41 with 40 records written.
    Row const rows[] = {
        // The list is read through for its order before the output is created.
        { "list record 7", "bbs.rnd@" + std::to_string(7 * 272 + 20), 162,
            "Process C)ategories, D)escriptions, or B)oth ? \r\nRuntime error 162 at 0002:0008.\r\n",
            "cannot read bbs.rnd: Input/output error\n", 0, true },
        { "index record 40", "idx.rnd@" + std::to_string(40 * 315 + 3), 162,
            "Current record:\r\n41\r\nRuntime error 162 at 0003:0003.\r\n",
            "cannot read idx.rnd: Input/output error\n", 40, false },
    };
    for (std::string tool : { "tagmerge", "tagmerg8" }) {
        for (auto const& row : rows) {
            SCOPED_TRACE(tool + ", " + row.what);
            ScratchDir scratch;
            // The 50 list names cover index records 0 to 39, so every record written before the
            // fault has a description to receive.
            std::string index = index_file(60);
            write_file(scratch / "idx.rnd", index);
            write_file(scratch / "bbs.rnd", list_file(50));
            // Known bytes tell an output left alone from one created anew.
            write_file(scratch / "out.rnd", "old output");
            RunResult result = merge_with_fault(tool, scratch, row.fault);
            EXPECT_EQ(result.status, row.status);
            EXPECT_TRUE(result.output.ends_with(row.end_of_output)) << escaped(result.output);
            EXPECT_EQ(result.errors, tool + ": " + row.errors);
            std::string const output = read_file(scratch / "out.rnd");
            if (row.old_output_kept) {
                EXPECT_EQ(output, "old output");
            } else {
                ASSERT_EQ(output.size(), static_cast<std::size_t>(row.records_written) * common::INDXREC::size);
                // Built with the same fields as index_file, with the description list_file gives
                // that number.
                std::string merged;
                for (int i = 0; i < row.records_written; ++i) {
                    common::INDXREC record;
                    record.FILENAME.assign(name_of(i));
                    record.DESC.assign("\"about " + std::to_string(i) + "\"");
                    append_record(merged, record);
                }
                // Comparing inside EXPECT_TRUE keeps 12600 bytes of records out of a failure
                // message.
                EXPECT_TRUE(output == merged) << "the records before the failure differ";
            }
        }
    }
}

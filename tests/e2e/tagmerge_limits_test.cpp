// tagmerge and tagmerg8 on generated record files at the old 16-bit limits: a 20000-record
// list searched in its upper half, an index of 32768 records, 32767 whole records and a
// partial one, and lists of 32768 and 32769 records.
#include "common/formats/records.h"
#include "tests/support/record_text.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace suite_test;

namespace {

constexpr std::string_view banner = "TAGMERGE version 1.0: description merger\r\n";
constexpr std::string_view prompt = "Process C)ategories, D)escriptions, or B)oth ? \r\n";

// The quoted, padded name of list text: "000042  .ZIP".
std::string name_of(int number)
{
    char name[32];
    std::snprintf(name, sizeof name, "\"%06d  .ZIP\"", number);
    return name;
}

std::string description_of(int number) { return "\"about " + std::to_string(number) + "\""; }

common::INDXREC index_record(std::string const& name, std::string const& description)
{
    common::INDXREC record;
    record.FILENAME.assign(name);
    record.BYTES = 1024;
    record.DATE.assign("\"03-17-87\"");
    record.VOL.assign("\"SW1\"");
    record.CAT.assign(common::empty_quoted_field);
    record.DESC.assign(description);
    return record;
}


// A list of the given names (numbers in ascending order), each described by its number.
std::string list_file(std::vector<int> const& numbers)
{
    std::string file;
    for (int number : numbers) {
        common::BBSREC record;
        record.FILENAME.assign(name_of(number));
        record.DESC.assign(description_of(number));
        append_record(file, record);
    }
    return file;
}

std::vector<int> numbers_from(int first, int count, int step = 1)
{
    std::vector<int> numbers;
    for (int i = 0; i < count; ++i)
        numbers.push_back(first + i * step);
    return numbers;
}

std::string screen(std::string const& processed, std::string const& counter)
{
    return std::string(banner) + std::string(prompt) + "Processing " + processed
        + " records\r\nCurrent record:\r\n" + counter + "\r\n";
}

RunResult merge(std::string const& tool, ScratchDir const& scratch, std::string const& answer = "D\r\n")
{
    return run_merger(tool, scratch.path(), answer);
}

}

TEST(TagmergeLargeList, NamesInTheUpperHalfOfA20000RecordListAreFound)
{
    // Even numbers are in the list; the index asks for the upper half of them (where the
    // sum of the two bounds passes 32767) and for odd numbers between them.
    std::vector<int> listed = numbers_from(0, 20000, 2);
    std::string index, expected;
    for (int i = 10000; i < 20000; ++i) {
        int number = listed[static_cast<std::size_t>(i)];
        append_record(index, index_record(name_of(number), "\"\""));
        append_record(expected, index_record(name_of(number), description_of(number)));
        if (i % 100 == 0) {
            append_record(index, index_record(name_of(number + 1), "\"\""));
            append_record(expected, index_record(name_of(number + 1), "\"\""));
        }
    }
    for (auto tool : { "tagmerge", "tagmerg8" }) {
        SCOPED_TRACE(tool);
        ScratchDir scratch;
        write_file(scratch / "idx.rnd", index);
        write_file(scratch / "bbs.rnd", list_file(listed));
        RunResult result = merge(tool, scratch);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.output, screen("10100", "10100"));
        EXPECT_EQ(result.errors, "");
        EXPECT_TRUE(read_file(scratch / "out.rnd") == expected) << "the merged index differs";
    }
}

TEST(TagmergeLargeIndex, IndexOf32768Records)
{
    std::string index, expected;
    for (int i = 0; i < 32768; ++i) {
        append_record(index, index_record(name_of(7), "\"\""));
        append_record(expected, index_record(name_of(7), description_of(7)));
    }
    std::string list = list_file({ 7 });

    {
        SCOPED_TRACE("tagmerge stops right after counting, before the Processing line");
        ScratchDir scratch;
        write_file(scratch / "idx.rnd", index);
        write_file(scratch / "bbs.rnd", list);
        RunResult result = merge("tagmerge", scratch);
        EXPECT_EQ(result.status, 201);
        EXPECT_EQ(
            result.output, std::string(banner) + std::string(prompt) + "Runtime error 201 at 0002:0006.\r\n");
        ASSERT_TRUE(fs::exists(scratch / "out.rnd"));
        EXPECT_EQ(fs::file_size(scratch / "out.rnd"), 0u);
    }
    {
        SCOPED_TRACE("tagmerg8 merges it all, its counters wrapped");
        ScratchDir scratch;
        write_file(scratch / "idx.rnd", index);
        write_file(scratch / "bbs.rnd", list);
        RunResult result = merge("tagmerg8", scratch);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.output, screen("-32768", "-32768"));
        EXPECT_TRUE(read_file(scratch / "out.rnd") == expected) << "the merged index differs";
    }
}

TEST(TagmergeLargeIndex, PartialRecordAfter32767WholeOnes)
{
    std::string index, expected;
    for (int i = 0; i < 32767; ++i) {
        append_record(index, index_record(name_of(i), "\"kept\""));
    }
    expected = index;
    index += "\x0e\"0";
    struct Row {
        std::string tool;
        int status;
        std::string counter;
        std::string report;
        std::string errors;
    };
    Row const rows[] = {
        // The counter would pass 32767 before the read that would give 100.
        { "tagmerge", 201, "32767", "Runtime error 201 at 0003:0002.\r\n",
            "tagmerge: cannot read idx.rnd: it goes on past its 32767th record\n" },
        { "tagmerg8", 100, "-32768", "Runtime error 100 at 0003:0003.\r\n",
            "tagmerg8: cannot read idx.rnd: the file ends inside a record\n" },
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.tool);
        ScratchDir scratch;
        write_file(scratch / "idx.rnd", index);
        write_file(scratch / "bbs.rnd", list_file({ 1 }));
        RunResult result = merge(row.tool, scratch);
        EXPECT_EQ(result.status, row.status);
        EXPECT_EQ(result.output, screen("32767", row.counter) + row.report);
        EXPECT_EQ(result.errors, row.errors);
        EXPECT_TRUE(read_file(scratch / "out.rnd") == expected) << "the whole records are not all written";
    }
}

TEST(TagmergeLargeList, SearchBoundsPastThe16BitRange)
{
    struct Row {
        std::string tool;
        int list_records;
        int status;
        std::string counter;
        std::string report;
        int records_written;
    };
    // The index: a record with a description of its own (no search), the last name of
    // the list, then a name after every name of the list.
    Row const rows[] = {
        // 32769 records: the upper bound of the first search is 32768.
        { "tagmerge", 32769, 201, "2", "Runtime error 201 at 0004:0002.\r\n", 1 },
        // 32768 records: the last name is found; a name after it drives the lower bound to 32768.
        { "tagmerge", 32768, 201, "3", "Runtime error 201 at 0004:0005.\r\n", 2 },
        { "tagmerg8", 32769, 0, "3", "", 3 },
        { "tagmerg8", 32768, 0, "3", "", 3 },
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.tool + " with " + std::to_string(row.list_records) + " list records");
        int last = row.list_records - 1;
        std::string index, expected;
        append_record(index, index_record(name_of(5), "\"own\""));
        append_record(index, index_record(name_of(last), "\"\""));
        append_record(index, index_record(name_of(last + 1), "\"\""));
        append_record(expected, index_record(name_of(5), "\"own\""));
        append_record(expected, index_record(name_of(last), description_of(last)));
        append_record(expected, index_record(name_of(last + 1), "\"\""));
        expected.resize(static_cast<std::size_t>(row.records_written) * common::INDXREC::size);

        ScratchDir scratch;
        write_file(scratch / "idx.rnd", index);
        write_file(scratch / "bbs.rnd", list_file(numbers_from(0, row.list_records)));
        RunResult result = merge(row.tool, scratch);
        EXPECT_EQ(result.status, row.status);
        EXPECT_EQ(result.output, screen("3", row.counter) + row.report);
        EXPECT_TRUE(read_file(scratch / "out.rnd") == expected) << "the merged index differs";
    }
}

// Sparse record files of more records than 32 bits count: every record but the last is
// zero bytes, whose name of length 0 sorts before every other name.
TEST(TagmergeHugeFiles, CountsOfMoreThan32BitsAreNeverCut)
{
    constexpr std::uint64_t two_to_31 = std::uint64_t { 1 } << 31;
    constexpr std::uint64_t two_to_32 = std::uint64_t { 1 } << 32;
    struct Row {
        std::string tool;
        std::string huge_file; // idx.rnd or bbs.rnd
        std::uint64_t records;
        int status;
        std::string end_of_output;
    };
    Row const rows[] = {
        // The upper bound of the first search leaves the 16-bit range.
        { "tagmerge", "bbs.rnd", two_to_31 + 2, 201, "Current record:\r\n1\r\nRuntime error 201 at 0004:0002.\r\n" },
        { "tagmerge", "idx.rnd", two_to_31 + 2, 201, prompt.data() + std::string("Runtime error 201 at 0002:0006.\r\n") },
        // The whole list is searched: the name is found in its last record.
        { "tagmerg8", "bbs.rnd", two_to_31 + 2, 0, "Current record:\r\n1\r\n" },
        { "tagmerg8", "bbs.rnd", two_to_32 + 2, 0, "Current record:\r\n1\r\n" },
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.tool + " with " + row.huge_file + " of " + std::to_string(row.records) + " records");
        ScratchDir scratch;
        std::string index;
        append_record(index, index_record(name_of(1), "\"\""));
        std::string list = list_file({ 1 });
        bool huge_list = row.huge_file == "bbs.rnd";
        std::string const& last_record = huge_list ? list : index;
        std::size_t record_size = huge_list ? common::BBSREC::size : common::INDXREC::size;
        write_file(scratch / "idx.rnd", index);
        write_file(scratch / "bbs.rnd", list);
        fs::resize_file(scratch / row.huge_file, (row.records - 1) * record_size);
        {
            std::FILE* file = std::fopen((scratch / row.huge_file).c_str(), "ab");
            ASSERT_NE(file, nullptr);
            ASSERT_EQ(std::fwrite(last_record.data(), 1, last_record.size(), file), last_record.size());
            ASSERT_EQ(std::fclose(file), 0);
        }
        RunResult result = merge(row.tool, scratch);
        EXPECT_EQ(result.status, row.status);
        EXPECT_TRUE(result.output.ends_with(row.end_of_output)) << escaped(result.output);
        if (row.status == 0) {
            std::string expected;
            append_record(expected, index_record(name_of(1), description_of(1)));
            EXPECT_TRUE(read_file(scratch / "out.rnd") == expected) << "the name is not found";
        }
    }
}

// The merger reads its list through for the name order before the merge, up to a list
// of 1,048,576 records; a longer one is not checked. A sparse list whose record 0 holds
// a name and whose other records are zero bytes, names of length 0, is out of order at
// record 1 only.
TEST(TagmergeLargeList, OrderIsCheckedInListsOfUpTo1048576Records)
{
    struct Row {
        std::uint64_t records;
        std::string errors;
    };
    Row const rows[] = {
        { 1'048'576,
            "tagmerg8: warning: bbs.rnd: 1 list records out of name order (first at record 1)\n"
            "tagmerg8: warning: bbs.rnd: 1 names listed more than once (first at record 2)\n" },
        { 1'048'577, "" },
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(std::to_string(row.records) + " list records");
        ScratchDir scratch;
        std::string index;
        append_record(index, index_record(name_of(1), "\"own\"")); // nothing is looked up
        write_file(scratch / "idx.rnd", index);
        write_file(scratch / "bbs.rnd", list_file({ 1 }));
        fs::resize_file(scratch / "bbs.rnd", row.records * common::BBSREC::size);
        RunResult result = merge("tagmerg8", scratch);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.errors, row.errors);
    }
}

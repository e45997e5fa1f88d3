// What an index record gets from the list does not depend on the order of the index: an
// index out of name order (looked up by scans of the list) merges every record as the
// same index in name order (looked up by searches) merges it. The list is in name order
// with a category record, names that tagmerg8 takes for equal (the same first 8 bytes)
// and descriptions long enough that the found ones outgrow the memory kept for them.
#include "common/formats/records.h"
#include "tests/support/record_text.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <numeric>
#include <random>
#include <string>
#include <vector>

using namespace suite_test;

namespace {

constexpr int list_numbers = 4000;
constexpr std::size_t index_records = 20000;

// "000042  .ZIP" and "000042  .ARC" differ past their first 8 bytes.
std::string name_of(int number, bool arc)
{
    char name[32];
    std::snprintf(name, sizeof name, "\"%06d  .%s\"", number, arc ? "ARC" : "ZIP");
    return name;
}

// 250 bytes, told apart by the record's place.
std::string description_of(std::size_t place)
{
    std::string text = "\"about " + std::to_string(place) + " ";
    text.resize(249, 'x');
    text += '"';
    return text;
}

std::string list_file()
{
    std::string file;
    common::BBSREC category;
    category.FILENAME.assign(common::category_record_name);
    category.DESC.assign("\"utilities\"");
    append_record(file, category);
    std::size_t place = 1;
    for (int number = 0; number < list_numbers; number += 2) {
        for (bool arc : { true, false }) {
            if (!arc || number % 6 == 0) {
                common::BBSREC record;
                record.FILENAME.assign(name_of(number, arc));
                record.DESC.assign(description_of(place++));
                append_record(file, record);
            }
        }
    }
    return file;
}

// Names in the list and beside it; a tenth with a description already, a fifth with a
// category.
std::vector<common::INDXREC> index_in_name_order()
{
    std::mt19937 dice(7);
    std::vector<common::INDXREC> records;
    for (std::size_t i = 0; i < index_records; ++i) {
        common::INDXREC record;
        record.FILENAME.assign(name_of(static_cast<int>(dice() % (list_numbers + 200)), dice() % 4 == 0));
        record.BYTES = 1024;
        record.DATE.assign("\"03-17-87\"");
        record.VOL.assign("\"SW" + std::to_string(i % 40 + 1) + "\"");
        record.CAT.assign(dice() % 5 == 0 ? "\"games\"" : common::empty_quoted_field);
        record.DESC.assign(dice() % 10 == 0 ? "\"kept\"" : common::empty_quoted_field);
        records.push_back(record);
    }
    std::stable_sort(records.begin(), records.end(),
        [](common::INDXREC const& a, common::INDXREC const& b) { return a.FILENAME.view() < b.FILENAME.view(); });
    return records;
}

std::string file_of(std::vector<common::INDXREC> const& records, std::vector<std::size_t> const& order)
{
    std::string file;
    for (std::size_t place : order)
        append_record(file, records[place]);
    return file;
}

}

TEST(TagmergeIndexOrder, AnIndexOutOfOrderIsMergedRecordByRecordAsInNameOrder)
{
    std::vector<common::INDXREC> const records = index_in_name_order();
    std::vector<std::size_t> in_order(records.size());
    std::iota(in_order.begin(), in_order.end(), std::size_t { 0 });
    std::vector<std::size_t> shuffled = in_order;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(11));
    std::string const list = list_file();
    for (std::string tool : { "tagmerge", "tagmerg8" }) {
        for (std::string answer : { "B\r\n", "D\r\n", "C\r\n" }) {
            SCOPED_TRACE(tool + ", answer " + answer.substr(0, 1));
            ScratchDir sorted_run, shuffled_run;
            write_file(sorted_run / "idx.rnd", file_of(records, in_order));
            write_file(shuffled_run / "idx.rnd", file_of(records, shuffled));
            write_file(sorted_run / "bbs.rnd", list);
            write_file(shuffled_run / "bbs.rnd", list);
            RunResult const by_name = run_merger(tool, sorted_run.path(), answer);
            RunResult const out_of_order = run_merger(tool, shuffled_run.path(), answer);
            ASSERT_EQ(by_name.status, 0) << by_name.errors;
            EXPECT_EQ(out_of_order.status, by_name.status);
            EXPECT_EQ(out_of_order.output, by_name.output);
            EXPECT_EQ(out_of_order.errors, by_name.errors);
            std::string const merged = read_file(sorted_run / "out.rnd");
            std::string const merged_out_of_order = read_file(shuffled_run / "out.rnd");
            ASSERT_EQ(merged.size(), records.size() * common::INDXREC::size);
            ASSERT_EQ(merged_out_of_order.size(), merged.size());
            std::size_t given = 0;
            for (std::size_t i = 0; i < shuffled.size(); ++i) {
                std::string_view const got(merged_out_of_order.data() + i * common::INDXREC::size, common::INDXREC::size);
                std::string_view const expected(merged.data() + shuffled[i] * common::INDXREC::size, common::INDXREC::size);
                ASSERT_TRUE(got == expected) << "index record " << i << " (record " << shuffled[i] << " in name order)";
                given += expected != std::string_view(file_of(records, { shuffled[i] }));
            }
            // The merge did give descriptions or categories to many records.
            EXPECT_GT(given, records.size() / 4);
        }
    }
}

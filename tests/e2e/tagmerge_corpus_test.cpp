// tagmerge and tagmerg8 over the names and descriptions of the real PCBoard lists of the
// shared corpus: a list made of all their entries, sorted, behind a category record, and
// an index asking for every name in the order of the lists.
#include "common/formats/records.h"
#include "tests/support/record_text.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace suite_test;

namespace {

struct Entry {
    std::string name; // quoted, the root padded to 8: "PKZ110  .EXE"
    std::string description; // quoted
};

std::string list_text_name(std::string field)
{
    field.erase(field.find_last_not_of(' ') + 1);
    auto dot = field.find('.');
    std::string root = field.substr(0, dot);
    std::string extension = dot == std::string::npos ? "" : field.substr(dot);
    root.resize(std::max<std::size_t>(root.size(), 8), ' ');
    return "\"" + root + extension + "\"";
}

// The entries of a PCBoard DIR list: name in columns 1 to 12, description from column
// 34; continuation lines (beginning with a blank) belong to the entry above.
std::vector<Entry> entries_of(std::string const& text)
{
    std::vector<Entry> entries;
    std::size_t at = 0;
    while (at < text.size()) {
        auto end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == ' ')
            continue;
        std::string description = line.size() > 33 ? line.substr(33) : "";
        description.erase(description.find_last_not_of(' ') + 1);
        entries.push_back({ list_text_name(line.substr(0, 12)), std::string("\"").append(description, 0, 253).append("\"") });
    }
    return entries;
}


}

TEST(TagmergeCorpus, EveryNameOfThePcboardListsIsFound)
{
    auto corpus = corpus_directory();
    if (!corpus)
        GTEST_SKIP() << "../shared/corpus is absent: no real lists to merge";
    std::vector<Entry> entries;
    for (auto const& file : fs::directory_iterator(*corpus / "pcboard-dir")) {
        auto some = entries_of(read_file(file.path()));
        entries.insert(entries.end(), some.begin(), some.end());
    }
    ASSERT_GT(entries.size(), 50u);

    std::vector<Entry> sorted = entries;
    std::stable_sort(
        sorted.begin(), sorted.end(), [](Entry const& a, Entry const& b) { return a.name < b.name; });
    std::string list, index;
    common::BBSREC category;
    category.FILENAME.assign(common::category_record_name);
    category.DESC.assign("\"cpm\"");
    append_record(list, category);
    for (auto const& entry : sorted) {
        common::BBSREC record;
        record.FILENAME.assign(entry.name);
        record.DESC.assign(entry.description);
        append_record(list, record);
    }
    for (auto const& entry : entries) {
        common::INDXREC record;
        record.FILENAME.assign(entry.name);
        record.CAT.assign(common::empty_quoted_field);
        record.DESC.assign(common::empty_quoted_field);
        append_record(index, record);
    }

    for (std::string tool : { "tagmerge", "tagmerg8" }) {
        SCOPED_TRACE(tool);
        ScratchDir scratch;
        write_file(scratch / "idx.rnd", index);
        write_file(scratch / "bbs.rnd", list);
        RunResult result = run_merger(tool, scratch.path(), "B\r\n");
        ASSERT_EQ(result.status, 0) << result.output;

        std::string out = read_file(scratch / "out.rnd");
        ASSERT_EQ(out.size(), entries.size() * common::INDXREC::size);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            common::INDXREC record;
            record.decode(reinterpret_cast<unsigned char const*>(out.data() + i * common::INDXREC::size));
            SCOPED_TRACE(entries[i].name);
            EXPECT_EQ(record.CAT.view(), "\"cpm\"");
            if (tool == "tagmerge") {
                // Names are unique within one list; one repeated across lists gives the
                // description of one of its entries.
                bool described_so = std::any_of(sorted.begin(), sorted.end(), [&](Entry const& e) {
                    return e.name == entries[i].name && e.description == record.DESC.view();
                });
                EXPECT_TRUE(described_so) << "got " << record.DESC.view();
            } else {
                // Only the quote and the first 7 characters count: any entry that shares them.
                bool described_so = std::any_of(sorted.begin(), sorted.end(), [&](Entry const& e) {
                    return e.name.substr(0, 8) == entries[i].name.substr(0, 8)
                        && e.description == record.DESC.view();
                });
                EXPECT_TRUE(described_so) << "got " << record.DESC.view();
            }
        }
    }
}

// The merger's search over arbitrary list files. The fuzz input gives the list records;
// they are sorted by name, as the merger requires, and every third name is looked up,
// with some names that are not there. Every name in the list must be found, and its
// description must be one that the list gives for that name (tagmerg8: for a name with
// the same first 8 bytes).
#include "common/formats/records.h"
#include "common/io/record_file.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/tools/tool_main.h"
#include "tests/support/scratch.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

std::string const list_name = fuzz::private_file("bbs.rnd");
std::string const index_name = fuzz::private_file("idx.rnd");
std::string const output_name = fuzz::private_file("out.rnd");

template<typename Record>
void write_records(std::string const& name, std::vector<Record> const& records)
{
    common::RecordFile<Record> file;
    if (file.create(name).failed())
        std::abort();
    for (auto const& record : records)
        if (file.write(record).failed())
            std::abort();
    if (file.close().failed())
        std::abort();
}

std::vector<common::INDXREC> read_index(std::string const& name)
{
    common::RecordFile<common::INDXREC> file;
    std::vector<common::INDXREC> records;
    if (file.open(name).failed())
        std::abort();
    for (;;) {
        bool at_end = true;
        if (file.at_end(at_end).failed())
            std::abort();
        if (at_end)
            return records;
        records.emplace_back();
        if (file.read(records.back()).failed())
            std::abort();
    }
}

void run_merger(int (*merge)(int, char**), std::size_t match_length, std::vector<common::BBSREC> const& list,
    std::vector<common::INDXREC> const& index)
{
    write_records(list_name, list);
    write_records(index_name, index);
    // The mode answer B, read again from the start for every run.
    if (lseek(0, 0, SEEK_SET) != 0)
        std::abort();
    std::string program = "merger";
    std::string index_path = index_name, list_path = list_name, output_path = output_name;
    char* argv[] = { program.data(), index_path.data(), list_path.data(), output_path.data(), nullptr };
    if (merge(4, argv) != 0)
        std::abort();
    auto merged = read_index(output_name);
    if (merged.size() != index.size())
        std::abort();
    bool category_first = !list.empty() && list[0].FILENAME.view() == common::category_record_name;
    for (std::size_t i = 0; i < index.size(); ++i) {
        auto key = index[i].FILENAME.view().substr(0, match_length);
        bool listed = false, described_so = false;
        for (std::size_t n = category_first ? 1 : 0; n < list.size(); ++n) {
            if (list[n].FILENAME.view().substr(0, match_length) != key)
                continue;
            listed = true;
            described_so = described_so || list[n].DESC.view() == merged[i].DESC.view();
        }
        if (listed != described_so)
            std::abort();
        if (!listed && merged[i].DESC.view() != common::empty_quoted_field)
            std::abort();
    }
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    int answer = memfd_create("merger-answer", 0);
    if (answer < 0 || write(answer, "B\r\n", 3) != 3)
        std::abort();
    dup2(answer, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    // Each list record: a length byte and up to 15 name bytes, then a description byte.
    std::vector<common::BBSREC> list;
    for (std::size_t at = 0; at < size;) {
        std::size_t length = std::min<std::size_t>(data[at] % 16, size - at - 1);
        common::BBSREC record;
        record.FILENAME.assign(std::string_view(reinterpret_cast<char const*>(data + at + 1), length));
        at += 1 + length;
        record.DESC.assign("\"d" + std::to_string(at < size ? data[at] : 0) + "\"");
        ++at;
        list.push_back(record);
    }
    if (list.empty())
        return 0; // tagmerge stops with code 100 on an empty list: not a search
    std::sort(list.begin(), list.end(), [](auto const& a, auto const& b) { return a.FILENAME < b.FILENAME; });
    std::vector<common::INDXREC> index;
    for (std::size_t n = 0; n < list.size(); n += 3) {
        common::INDXREC record;
        record.FILENAME.assign(list[n].FILENAME.view());
        record.DESC.assign(common::empty_quoted_field);
        index.push_back(record);
        record.FILENAME.assign(std::string(list[n].FILENAME.view()) + "~");
        index.push_back(record);
    }
    run_merger(tagmerge_main, 15, list, index);
    run_merger(tagmerg8_main, 8, list, index);
    return 0;
}

// Record files of arbitrary bytes: partial records and length bytes beyond a field's
// capacity must never make a reader take bytes from outside the record.
#include "common/formats/index_text.h"
#include "common/formats/list_text.h"
#include "common/io/record_file.h"
#include "fuzz/fuzz_input.h"

#include <cstdlib>

namespace {

// Reads the same input file twice, once as each record type, and aborts if the record count is
// off, a whole record fails to read or a formatted line exceeds 255 bytes.
template<typename Record, typename Format>
void read_all(std::string const& name, std::size_t size, Format format)
{
    common::RecordFile<Record> file;
    if (file.open(name).failed())
        std::abort();
    std::int64_t count = 0;
    // The division drops a trailing partial record: two and a half records must count as 2.
    if (file.count(count).failed() || static_cast<std::size_t>(count) != size / Record::size)
        std::abort();
    Record record;
    for (std::int64_t n = 0;; ++n) {
        bool at_end = true;
        if (file.at_end(at_end).failed())
            std::abort();
        if (at_end)
            break;
        auto status = file.read(record);
        if (status.failed()) {
            // Code 100 is accepted only after every whole record: with two and a half, n = 0 and 1
            // must succeed and n = 2 may fail.
            if (status.code != 100 || n != count)
                std::abort();
            break;
        }
        if (format(record).length() > 255)
            std::abort();
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string name = fuzz::as_file(data, size);
    read_all<common::INDXREC>(name, size, common::format_index_line);
    read_all<common::BBSREC>(name, size, common::format_list_line);
    return 0;
}

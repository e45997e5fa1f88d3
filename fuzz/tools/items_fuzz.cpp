// The item reader with the date and size rework: any bytes read as items, as copies and
// as views alike; each size written back reads as the same number (or is the text as
// read, when it is no number), and a rewritten date has the MM-DD-YY form.
#include "common/formats/fixed_string.h"
#include "common/io/text_stream.h"
#include "fuzz/fuzz_input.h"
#include "slashfix/date_form.h"
#include "slashfix/item_number.h"
#include "slashfix/size_form.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string name = fuzz::as_file(data, size);
    common::TextInput copies;
    common::TextInput views;
    if (copies.open(name).failed() || views.open(name).failed())
        std::abort();
    common::Line item;
    common::Line spill;
    std::string_view view;
    for (std::size_t items = 0; !copies.at_end(); ++items) {
        if (items > size)
            std::abort(); // every item consumes at least its separator
        if (copies.read_item(item).failed() || views.at_end() || views.read_item(view, spill).failed())
            std::abort();
        if (view != item.view())
            std::abort();
        std::string written;
        slashfix::append_size_form(written, view);
        auto value = slashfix::item_number(view);
        if (value) {
            auto again = slashfix::item_number(written);
            if (!again || *again != *value)
                std::abort();
        } else if (written != view) {
            std::abort();
        }
        std::string date;
        slashfix::append_date_form(date, view);
        if (date != view && (date.size() != 8 || date[2] != '-' || date[5] != '-'))
            std::abort();
    }
    if (!views.at_end())
        std::abort();
    return 0;
}

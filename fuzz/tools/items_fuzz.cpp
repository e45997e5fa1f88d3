// The item reader with the date and size rework: any bytes read as items, each numeric
// value written in its plain form reads back as the same double, and a rewritten date
// has the MM-DD-YY form.
#include "fuzz/fuzz_input.h"
#include "slashfix/date_form.h"
#include "slashfix/item_number.h"
#include "slashfix/number_form.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string name = fuzz::as_file(data, size);
    common::TextInput input;
    if (input.open(name).failed())
        std::abort();
    for (std::size_t items = 0; !input.at_end(); ++items) {
        if (items > size)
            std::abort(); // every item consumes at least its separator
        slashfix::NumericItem item;
        if (slashfix::read_numeric_item(input, item).failed())
            std::abort();
        if (item.value) {
            std::string written = slashfix::positional_form(*item.value);
            auto again = slashfix::item_number(written);
            if (!again || *again != *item.value || std::signbit(*again) != std::signbit(*item.value))
                std::abort();
        }
        std::string date = slashfix::date_in_dash_form(item.text.view());
        if (date != item.text.view()) {
            if (date.size() != 8 || date[2] != '-' || date[5] != '-')
                std::abort();
        }
    }
    return 0;
}

// The line reader, console number reading and text to number on arbitrary bytes.
#include "common/formats/text_ops.h"
#include "common/io/text_stream.h"
#include "fuzz/fuzz_input.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string name = fuzz::as_file(data, size);
    {
        // Lines read as copies and as views (of the read buffer, or gathered) are the same.
        common::TextInput in;
        common::TextInput views;
        if (in.open(name).failed() || views.open(name).failed())
            std::abort();
        common::Line line;
        common::Line spill;
        std::size_t lines = 0;
        while (!in.at_end()) {
            if (in.read_line(line).failed())
                std::abort();
            std::string_view view;
            if (views.at_end() || views.read_line(view, spill).failed() || view != line.view()
                || views.line_was_cut() != in.line_was_cut())
                std::abort();
            for (char c : line.view())
                if (c == '\r' || c == '\n' || c == 0x1A)
                    std::abort();
            if (++lines > size + 1) // every line but an empty last one consumes a byte
                std::abort();
        }
        if (!views.at_end())
            std::abort();
    }
    {
        common::TextInput in;
        if (in.open(name).failed())
            std::abort();
        for (std::size_t answers = 0; answers <= size; ++answers) {
            auto number = in.read_number();
            if (number.status.failed() && number.value != 0)
                std::abort();
            if (number.input_ended)
                break;
            (void)in.skip_to_line_end();
        }
    }
    std::int32_t value = 0;
    std::string_view text(reinterpret_cast<char const*>(data), size);
    if (common::text_to_number(text, value)) {
        // A number that reads back is written back the same way when it is plain decimal.
        // The one exception: -2147483648 comes only from hexadecimal ($80000000), as
        // the decimal form's magnitude is one past the largest.
        auto written = common::number_to_text(value);
        std::int32_t again = 0;
        bool decimal_reads_back = common::text_to_number(written.view(), again) && again == value;
        if (!decimal_reads_back && value != -2147483647 - 1)
            std::abort();
    }
    (void)common::bytes_field_value(text);
    return 0;
}

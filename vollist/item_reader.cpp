/*
 * Cuts the input into items byte by byte; read_numeric_item builds on read_text_item and passes
 * the text to item_number.
 */
#include "vollist/item_reader.h"

#include "vollist/item_number.h"

namespace items {

namespace {
    constexpr int comma = ',';
    constexpr int cr = 0x0D;
    constexpr int lf = 0x0A;
}

bool at_end(common::TextInput& input) { return input.at_end(); }

common::Status read_text_item(common::TextInput& input, common::Line& item)
{
    char* bytes = item.data();
    std::size_t length = 0;
    for (;;) {
        // Looked at before it is taken, so a Ctrl-Z stays in place and a further call gives an
        // empty item.
        int c = input.peek();
        if (c < 0 || c == common::ctrl_z)
            break;
        input.take();
        if (c == comma || c == lf)
            break;
        if (c == cr) {
            // A CR LF split between two reads of the file is still one line end.
            if (input.peek() == lf)
                input.take();
            break;
        }
        if (length < common::Line::capacity)
            bytes[length++] = static_cast<char>(c);
    }
    item.set_length(length);
    return input.read_status();
}

common::Status read_numeric_item(common::TextInput& input, NumericItem& item)
{
    common::Status status = read_text_item(input, item.text);
    // A failed read gives no value, even where the bytes that did arrive would form a number.
    item.value = status.ok() ? item_number(item.text.view()) : std::nullopt;
    return status;
}

}

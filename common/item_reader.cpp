#include "common/item_reader.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace common {

namespace {
    constexpr int cr = 0x0D;
    constexpr int lf = 0x0A;

    // Where the first comma, line end or Ctrl-Z stands in the bytes; npos when none does.
    std::size_t find_separator(std::string_view bytes)
    {
        for (std::size_t at = 0; at < bytes.size(); ++at) {
            auto c = static_cast<unsigned char>(bytes[at]);
            // All four lie at or below the comma; most bytes of a line lie above it.
            if (c <= ',' && (c == ',' || c == cr || c == lf || c == ctrl_z))
                return at;
        }
        return std::string_view::npos;
    }
}

bool at_end(TextInput& input) { return input.at_end(); }

Status read_text_item(TextInput& input, Line& item)
{
    char* bytes = item.data();
    std::size_t length = 0;
    for (;;) {
        // The item's bytes are scanned in the reader's buffer, as many as it holds.
        std::string_view ahead = input.buffered();
        if (ahead.empty())
            break;
        std::size_t text = find_separator(ahead);
        std::size_t kept = std::min(std::min(text, ahead.size()), Line::capacity - length);
        std::memcpy(bytes + length, ahead.data(), kept);
        length += kept;
        if (text == std::string_view::npos) {
            input.take(ahead.size()); // the item goes on in the next block
            continue;
        }
        input.take(text);
        int c = input.peek();
        if (c == ctrl_z)
            break;
        input.take();
        if (c == cr) {
            // A CR LF split between two reads of the file is still one line end.
            if (input.peek() == lf)
                input.take();
        }
        break;
    }
    item.set_length(length);
    return input.read_status();
}

}

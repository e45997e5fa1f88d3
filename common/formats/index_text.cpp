#include "common/formats/index_text.h"

#include "common/formats/text_ops.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace common {

namespace {

    constexpr std::size_t split_commas = 5; // six fields, DESC the rest of the line

    // The places of the first commas of the line, up to wanted of them; gives how many
    // there are. The line is searched sixteen bytes at a time where the processor allows,
    // once for all the fields (goal: recflip mode 2 within 1.3x its I/O floor,
    // docs/performance.md).
    std::size_t find_commas(std::string_view line, std::size_t* places, std::size_t wanted)
    {
        std::size_t found = 0;
        std::size_t at = 0;
#if defined(__SSE2__)
        __m128i const commas = _mm_set1_epi8(',');
        for (; at + 16 <= line.size(); at += 16) {
            __m128i block = _mm_loadu_si128(reinterpret_cast<__m128i const*>(line.data() + at));
            auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, commas)));
            for (; mask != 0; mask &= mask - 1) {
                places[found++] = at + static_cast<std::size_t>(__builtin_ctz(mask));
                if (found == wanted)
                    return found;
            }
        }
#endif
        for (; at < line.size(); ++at) {
            if (line[at] == ',') {
                places[found++] = at;
                if (found == wanted)
                    break;
            }
        }
        return found;
    }

}

bool read_index_line(std::string_view line, INDXREC& record)
{
    // Each field ends at the next comma; without one it is empty and the rest of the line
    // stays for the fields after it, as PARSE splits them.
    std::size_t commas[split_commas];
    std::size_t const found = find_commas(line, commas, split_commas);
    std::size_t start = 0;
    std::size_t next = 0;
    auto next_field = [&]() {
        if (next == found)
            return std::string_view();
        std::string_view field = line.substr(start, commas[next] - start);
        start = commas[next++] + 1;
        return field;
    };
    bool cut = false;
    auto split_into = [&](auto& field) {
        std::string_view value = next_field();
        cut |= value.size() > field.capacity;
        field.assign(value);
    };
    split_into(record.FILENAME);
    record.BYTES = bytes_field_value(next_field());
    split_into(record.DATE);
    split_into(record.VOL);
    split_into(record.CAT);
    // The line holds at most 255 bytes, so DESC, which holds 255, takes it whole; the
    // closing quote only where there is room for it.
    std::string_view rest = line.substr(start);
    record.DESC.assign(rest);
    append(record.DESC, closing_quote_for(rest));
    return cut;
}

std::size_t put_index_line(unsigned char const* image, char* out, std::size_t& full_length)
{
    using offset = INDXREC::offset;
    char* const start = out;
    out = put_field<decltype(INDXREC::FILENAME)::capacity>(out, image + offset::FILENAME);
    *out++ = ',';
    out += write_decimal(INDXREC::bytes_in(image), out);
    *out++ = ',';
    out = put_field<decltype(INDXREC::DATE)::capacity>(out, image + offset::DATE);
    *out++ = ',';
    out = put_field<decltype(INDXREC::VOL)::capacity>(out, image + offset::VOL);
    *out++ = ',';
    out = put_field<decltype(INDXREC::CAT)::capacity>(out, image + offset::CAT);
    *out++ = ',';
    // The fields before DESC take at most 67 bytes: only DESC can lose bytes to the cut.
    auto const before_desc = static_cast<std::size_t>(out - start);
    char* const end = put_field<decltype(INDXREC::DESC)::capacity>(out, image + offset::DESC);
    full_length = before_desc + static_cast<std::size_t>(end - out);
    return std::min(full_length, Line::capacity);
}

Line format_index_line(INDXREC const& record)
{
    unsigned char image[INDXREC::size];
    record.encode(image);
    char text[index_line_room];
    std::size_t full_length = 0;
    return Line(std::string_view(text, put_index_line(image, text, full_length)));
}

std::size_t index_line_length(INDXREC const& record)
{
    unsigned char image[INDXREC::size];
    record.encode(image);
    char text[index_line_room];
    std::size_t full_length = 0;
    put_index_line(image, text, full_length);
    return full_length;
}

}

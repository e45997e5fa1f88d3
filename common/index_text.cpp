#include "common/index_text.h"

#include "common/text_ops.h"

namespace common {

namespace {

    // PARSE, and whether the field split off was longer than the field holds: what the
    // split consumed is the field and its comma.
    template<std::size_t N> bool parse_is_cut(FixedString<N>& field, std::string_view& line)
    {
        std::size_t before = line.size();
        PARSE(field, line);
        return before - line.size() > N + 1;
    }

}

bool read_index_line(Line const& text, INDXREC& record)
{
    std::string_view line = text.view();
    bool cut = parse_is_cut(record.FILENAME, line);
    Line BYTES;
    PARSE(BYTES, line);
    record.BYTES = bytes_field_value(BYTES.view());
    cut |= parse_is_cut(record.DATE, line);
    cut |= parse_is_cut(record.VOL, line);
    cut |= parse_is_cut(record.CAT, line);
    // The line holds at most 255 bytes, so DESC, which holds 255, takes it whole.
    record.DESC.assign(with_closing_quote(line).view());
    return cut;
}

Line format_index_line(INDXREC const& record)
{
    Line text = join(record.FILENAME.view(), ",");
    append(text, number_to_text(record.BYTES).view());
    for (std::string_view field : { record.DATE.view(), record.VOL.view(), record.CAT.view(), record.DESC.view() }) {
        append(text, ",");
        append(text, field);
    }
    return text;
}

std::size_t index_line_length(INDXREC const& record)
{
    constexpr std::size_t commas = 5;
    return record.FILENAME.length() + number_to_text(record.BYTES).length() + record.DATE.length() + record.VOL.length()
        + record.CAT.length() + record.DESC.length() + commas;
}

}

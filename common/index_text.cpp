#include "common/index_text.h"

#include "common/text_ops.h"

namespace common {

void read_index_line(Line const& text, INDXREC& record)
{
    std::string_view line = text.view();
    PARSE(record.FILENAME, line);
    Line BYTES;
    PARSE(BYTES, line);
    record.BYTES = bytes_field_value(BYTES.view());
    PARSE(record.DATE, line);
    PARSE(record.VOL, line);
    PARSE(record.CAT, line);
    record.DESC.assign(with_closing_quote(line).view());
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

}

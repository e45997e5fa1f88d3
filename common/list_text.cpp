#include "common/list_text.h"

#include "common/text_ops.h"

namespace common {

void read_list_line(std::string_view line, BBSREC& record)
{
    record.FILENAME.assign(cut(line, 1, 14));
    record.DESC.assign(cut(line, 16, static_cast<int>(line.size()) - 15));
}

Line format_list_line(BBSREC const& record)
{
    Line text = join(record.FILENAME.view(), ",");
    append(text, record.DESC.view());
    return text;
}

}

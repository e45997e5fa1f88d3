#pragma once
// Record files in a readable text form, so fixtures can be read and reviewed.
//
// The first line names the record type, INDXREC or BBSREC. Each further line is one
// record: its fields separated by tabs (BYTES in decimal), bytes outside printable
// ASCII, the tab and the backslash written as \xHH and \\. A record whose image is not
// what its fields give (unused bytes not zero, a length byte beyond the capacity), and a
// fragment at the end of the file, are written as "raw " and the bytes in hex.
#include <string>
#include <string_view>

namespace suite_test {

// Text form to record-file bytes. Throws std::runtime_error on a malformed text.
std::string make_records(std::string_view text);
// Record-file bytes to text form.
std::string dump_records(std::string_view type, std::string_view bytes);
// The type named on the first line of a text form.
std::string record_type_of(std::string_view text);

// Appends the byte image of one record (INDXREC or BBSREC) to the bytes of a record file.
template<typename Record>
void append_record(std::string& file, Record const& record)
{
    unsigned char image[Record::size];
    record.encode(image);
    file.append(reinterpret_cast<char const*>(image), Record::size);
}

}

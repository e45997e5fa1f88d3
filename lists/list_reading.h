#pragma once
// A file list read whole by name, for a program that wants its entries rather than list
// text: the layout told by the detector, then every entry as that layout's converter
// gives it (the name field of its output line, and the description with its
// continuations joined on).
#include "common/io/error_code.h"
#include "common/io/text_stream.h"
#include "lists/layout_detector.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace lists {

// Reads the file once and scores every layout on it.
common::Status detect_file(std::string const& name, Detection& detection);
// The same for a list opened already, read to its end (and left open).
common::Status detect_layout(common::TextInput& list, Detection& detection);

struct ListEntry {
    std::uint64_t line; // of the entry's first line, from 1
    std::string name_field; // as the converter writes it: "ABC     .ZIP"
    std::string description; // the bytes between the converter's quotes
};

// Reads the file once under the layout's rules and gives each entry to take, in list
// order. Text kept without a name gives no entry. A directory listing gives its file
// entries' volume-line names ("ABC     .ZIP") and no description.
common::Status read_entries(
    std::string const& name, Layout layout, std::function<void(ListEntry const&)> const& take);

// The same for lines already read: give each line of the list in order to take_line,
// then call finish once.
class EntryReader {
public:
    EntryReader(Layout layout, std::function<void(ListEntry const&)> take);
    void take_line(std::string_view line, std::uint64_t line_number);
    void finish();

private:
    void close();
    void open(std::uint64_t line_number, std::string name_field, std::string_view description);

    Layout m_layout;
    std::function<void(ListEntry const&)> m_take;
    ListEntry m_entry;
    bool m_open { false };
};

}

// vollist: turns the captured directory listing "afil" of one diskette into volume
// lines (name, size, date and the diskette's volume label), one for each file entry,
// written to a file named after the label.
#include "common/console_answer.h"
#include "common/named_files.h"
#include "common/read_check.h"
#include "common/report.h"
#include "common/text_stream.h"
#include "platform/file_handle.h"

#include <string>
#include <string_view>

namespace {

constexpr std::string_view title_line
    = "program to covert dir listing to comma-delimited file (filename,bytes,date)";
constexpr std::string_view label_prompt = "enter volume label";
std::string const listing_name = "afil";

// Columns of a listing line, counted from 1.
constexpr std::size_t shortest_entry = 39;
constexpr std::size_t kept_columns = 31;
constexpr std::size_t extension_point_column = 9;
constexpr std::size_t size_comma_column = 13;
constexpr std::size_t date_comma_column = 23;
constexpr std::size_t directory_marker_column = 14;
constexpr std::size_t dropping_e_column = 32;
constexpr std::size_t output_base_length = 8;

// The words after the program name, joined with single blanks, as they were typed.
std::string command_tail(int argc, char** argv)
{
    std::string tail;
    for (int word = 1; word < argc; ++word) {
        if (word > 1)
            tail += ' ';
        tail += argv[word];
    }
    return tail;
}

char column(std::string_view item, std::size_t number)
{
    return number <= item.size() ? item[number - 1] : '\0';
}

// Header lines begin with a blank, the entries of the directory itself and its parent
// with a period, subdirectories have <DIR> in the size column; blank and short lines
// hold no entry. A lowercase "e" in the blank column after the date drops the line as
// well ("E" does not), as it always has.
bool is_file_entry(std::string_view item)
{
    return item.size() >= shortest_entry && item[0] != ' ' && item[0] != '.'
        && column(item, dropping_e_column) != 'e' && column(item, directory_marker_column) != '<';
}

// Columns 1 to 31 with the separators put in, then "," and the whole label.
// Builds the volume line into line, whose storage serves every line of the run.
void build_volume_line(std::string& line, std::string_view item, std::string_view label)
{
    line.assign(item.substr(0, kept_columns));
    line[extension_point_column - 1] = '.';
    line[size_comma_column - 1] = ',';
    line[date_comma_column - 1] = ',';
    line += ',';
    line += label;
}

std::string output_name_for(std::string_view label)
{
    auto base = label.size() > output_base_length ? label.substr(label.size() - output_base_length) : label;
    return std::string(base) + ".txt";
}

}

int main(int argc, char** argv)
{
    common::Reporter report { "vollist" };
    common::write_console_line(title_line);

    std::string label = command_tail(argc, argv);
    if (label.empty()) {
        common::TextInput console;
        report.check(console.open_console(), "open", "standard input");
        label = common::console_answer(report, console, label_prompt);
    }

    common::TextInput listing;
    report.check(listing.open(listing_name), "open", listing_name);

    std::string output_name = output_name_for(label);
    // The output belongs in the current directory, beside "afil".
    if (output_name.find_first_of("/\\") != std::string::npos)
        report.fail("create", output_name, "a volume label cannot name a file outside the current directory");
    // Creating the output empties it: as "afil" through a link, the listing would be lost
    // before its first line was read.
    if (platform::same_file(listing_name, output_name))
        report.fail("create", output_name, "it is the listing file " + listing_name);
    common::TextOutput output;
    report.check(common::create_named_file(output, output_name), "create", output_name);

    common::Line item;
    std::string line;
    while (!listing.at_end()) {
        common::check_read(report, listing.read_item(item), listing, output);
        if (is_file_entry(item.view())) {
            build_volume_line(line, item.view(), label);
            report.check(output.write_line(line), "write", output_name);
        }
    }
    report.check(listing.close(), "close", listing_name);
    // Closing writes out the last buffered lines.
    report.check(output.close(), "write", output_name);
    return 0;
}

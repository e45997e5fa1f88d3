// vollist: turns the captured directory listing "afil" of one diskette into volume
// lines (name, size, date and the diskette's volume label), one for each file entry,
// written to a file named after the label.
#include "common/cli/console_answer.h"
#include "common/cli/loss_report.h"
#include "common/cli/output_refusal.h"
#include "common/cli/program_help.h"
#include "common/cli/report.h"
#include "common/cli/shown_name.h"
#include "common/formats/line_end.h"
#include "common/formats/text_ops.h"
#include "common/io/named_files.h"
#include "common/io/text_stream.h"
#include "lists/dir_listing_layout.h"
#include "platform/file_name.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view tool = "vollist";
constexpr std::string_view title_line
    = "program to covert dir listing to comma-delimited file (filename,bytes,date)";
constexpr std::array<std::string_view, 2> help_lines = { title_line, "command syntax: VOLLIST [volume label]" };
constexpr std::string_view label_prompt = "enter volume label";
std::string const listing_name = "afil";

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

// The date columns of a volume line, 24 to 31.
constexpr std::size_t date_column = 24;
constexpr std::size_t date_width = 8;

using common::is_digit;

// Columns 24 to 31 of an entry hold a date in the form the volume lines pass on,
// mm-dd-yy: a month of 1 to 12 (a blank before a single digit, as DOS writes it), a day
// of 1 to 31 and a year of two digits, with "-" between them and no further digit in
// column 32. An ISO date (1987-03-17 gives 1987-03-), a day first (19-09-98) or a year
// of four digits cut to its first two (03-17-19 of 03-17-1987) is none. For volume
// lines only, which have at least 39 columns.
bool holds_mm_dd_yy_date(std::string_view item)
{
    // The eight columns are looked at as one number: their digits and dashes in one test,
    // then the month and the day (goal: vollist within 1.5x cat, its row of
    // `bash bench/run.sh`).
    std::string_view date = item.substr(date_column - 1, date_width + 1);
    static_assert(std::endian::native == std::endian::little, "the columns' first byte is the number's lowest");
    std::uint64_t columns;
    std::memcpy(&columns, date.data(), date_width);
    // A blank before a single-digit month, as DOS writes it, stands for a 0.
    if ((columns & 0xFF) == ' ')
        columns ^= ' ' ^ '0';
    auto bytes = [&](std::size_t at) { return static_cast<int>((columns >> (8 * at)) & 0xFF); };
    // Digits in every column but the third and sixth, which hold dashes; a digit's high
    // half is 3 and its low half at most 9, so that adding 6 to it leaves the 3.
    constexpr std::uint64_t high_halves = 0xF0F000F0F000F0F0;
    constexpr std::uint64_t digits_and_dashes = 0x3030'2D30'302D'3030;
    constexpr std::uint64_t dash_lanes = 0x0000'FF00'00FF'0000;
    constexpr std::uint64_t sixes = 0x0606'0006'0600'0606;
    if ((columns & (high_halves | dash_lanes)) != (digits_and_dashes & (high_halves | dash_lanes))
        || ((columns + sixes) & high_halves) != (digits_and_dashes & high_halves))
        return false;
    int month = (bytes(0) - '0') * 10 + (bytes(1) - '0');
    int day = (bytes(3) - '0') * 10 + (bytes(4) - '0');
    return month >= 1 && month <= 12 && day >= 1 && day <= 31 && !is_digit(date[date_width]);
}

// The end of every volume line: "," and the whole label, then the line end, with room
// after it for a copy of fixed size.
struct LineTail {
    static constexpr std::size_t copied = 32;
    std::string bytes;
    std::size_t size { 0 };
};

LineTail line_tail(std::string_view label)
{
    LineTail tail;
    tail.bytes.push_back(',');
    tail.bytes.append(label);
    tail.bytes.append(common::line_end);
    tail.size = tail.bytes.size();
    tail.bytes.resize(std::max(tail.size, LineTail::copied));
    return tail;
}

// Columns 1 to 31 with the separators put in, then the line's tail. A volume line is
// the entry's first 31 columns with a separator over each column between two fields
// (name "." extension "," size "," date): it is built in the output's write buffer by
// copies of fixed size, straight from the listing's read buffer, for vollist's goal of
// 1.5 times cat (its row of `bash bench/run.sh`). Where the buffer has no room for the
// copies, or the label is long, the fields go through write_pieces, which gives the
// same bytes.
common::Status write_volume_line(common::TextOutput& output, std::string_view item, LineTail const& tail)
{
    namespace dir = lists::dir_listing;
    static_assert(dir::shortest_entry >= dir::kept_columns);
    if (tail.size <= LineTail::copied) {
        if (char* line = output.room(dir::kept_columns + LineTail::copied)) {
            std::memcpy(line, item.data(), dir::kept_columns);
            line[dir::extension_point_column - 1] = '.';
            line[dir::size_comma_column - 1] = ',';
            line[dir::date_comma_column - 1] = ',';
            std::memcpy(line + dir::kept_columns, tail.bytes.data(), LineTail::copied);
            output.commit(dir::kept_columns + tail.size);
            return common::success();
        }
    }
    using std::string_view;
    dir::VolumeFields fields = dir::volume_fields(item);
    return output.write_pieces(fields.name, string_view("."), fields.extension, string_view(","), fields.size,
        string_view(","), fields.date, string_view(tail.bytes).substr(0, tail.size));
}

std::string output_name_for(std::string_view label)
{
    auto base = label.size() > output_base_length ? label.substr(label.size() - output_base_length) : label;
    return std::string(base) + ".txt";
}

// The output belongs in the current directory, beside "afil", and is a file.
void refuse_output_name(common::Reporter const& report, std::string const& output_name)
{
    platform::NamePlace place = platform::place_of_name(output_name);
    if (output_name.find('\\') != std::string::npos || place == platform::NamePlace::elsewhere)
        report.fail("create", common::shown_name(output_name),
            "a volume label cannot name a file outside the current directory");
    if (place == platform::NamePlace::device)
        report.fail("create", common::shown_name(output_name), "a volume label cannot name a device");
}

}

int main(int argc, char** argv)
{
    // The label --help is taken at the prompt only.
    common::answer_help_or_version({ tool, help_lines }, argc, argv);
    common::Reporter report { tool };
    std::string label = command_tail(argc, argv);
    bool const answered = label.empty();
    common::TextInput console;
    if (answered)
        report.check(console.open_console(), "open", "standard input");
    // The title alone would change the listing, the answers a label is read from or the
    // output, were standard output that file. The output is known from the answer
    // alone: when standard output is a file, the title and the prompt wait for it.
    bool const texts_wait = answered && common::standard_output_is_a_file();
    if (texts_wait)
        label = common::console_answer(report, console);
    std::string output_name = output_name_for(label);
    if (!answered) {
        refuse_output_name(report, output_name);
        common::refuse_standard_output_onto_input(report, { { listing_name, "listing" }, { output_name, "output" } });
    } else if (texts_wait) {
        refuse_output_name(report, output_name);
        common::refuse_standard_output_onto_input(
            report, { { listing_name, "listing" }, { "" }, { output_name, "output" } });
    }
    common::write_console_line(report, title_line);
    if (texts_wait) {
        common::write_console_line(report, label_prompt);
    } else if (answered) {
        label = common::console_answer(report, console, label_prompt);
        output_name = output_name_for(label);
        refuse_output_name(report, output_name);
    }

    common::TextInput listing;
    report.check(listing.open(listing_name), "open", listing_name);

    std::string shown_output = common::shown_name(output_name);
    // Creating the output empties it: as "afil" through a link the listing would be lost
    // before its first line was read, and the answers are an input too.
    if (answered)
        common::refuse_output_onto_input(report, output_name, { { listing_name, "listing" }, { "" } });
    else
        common::refuse_output_onto_input(report, output_name, { { listing_name, "listing" } });
    common::TextOutput output;
    report.check(common::create_named_file(output, output_name), "create", shown_output);
    // A listing that fails part way leaves the output with every line converted before.
    common::KeptOutput kept { report, output, shown_output };

    // In a labelrun loop every run reads "afil": the label tells which diskette's it was.
    common::LossReport losses { tool, listing_name + " (volume " + common::shown_typed_name(label) + ")" };
    std::size_t const long_items = losses.kind("items longer than 255 bytes");
    std::size_t const dropped_entries = losses.kind("file entries dropped");
    std::size_t const without_size = losses.kind("volume lines without a size");
    std::size_t const other_dates = losses.kind("dates not in mm-dd-yy form");
    lists::dir_listing::ListingLine at;
    auto end_of_line = [&] {
        if (lists::dir_listing::is_dropped_entry(at))
            losses.count(dropped_entries, at.number);
        at = lists::dir_listing::ListingLine { at.number + 1 };
    };

    common::Line spill;
    std::string_view text;
    LineTail const tail = line_tail(label);
    while (!listing.at_end()) {
        report.check(listing.read_item(text, spill), "read", listing_name);
        if (listing.line_was_cut())
            losses.count(long_items, at.number);
        if (at.next_column == 1)
            at.first_byte = text.empty() ? -1 : static_cast<unsigned char>(text[0]);
        if (lists::dir_listing::is_file_entry(text)) {
            at.gave_volume_line = true;
            if (!lists::dir_listing::entry_has_size(text))
                losses.count(without_size, at.number);
            if (!holds_mm_dd_yy_date(text))
                losses.count(other_dates, at.number);
            report.check(write_volume_line(output, text, tail), "write", shown_output);
        } else {
            lists::dir_listing::note_other_item(at, text);
        }
        if (listing.item_ended_line())
            end_of_line();
        else
            at.next_column += text.size() + 1;
    }
    // A listing that ends in a comma ends a line as well.
    if (at.next_column > 1)
        end_of_line();
    report.check(listing.close(), "close", listing_name);
    // Closing writes out the last buffered lines.
    report.check(output.close(), "write", shown_output);
    losses.tell();
    return 0;
}

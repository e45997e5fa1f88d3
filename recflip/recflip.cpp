// recflip: converts list text and index text to record files and record files back to
// text, in the mode chosen from its menu.
#include "common/cli/loss_report.h"
#include "common/cli/output_refusal.h"
#include "common/cli/program_help.h"
#include "common/cli/report.h"
#include "common/formats/index_text.h"
#include "common/formats/line_end.h"
#include "common/formats/list_text.h"
#include "common/formats/records.h"
#include "common/io/record_file.h"
#include "common/io/text_stream.h"
#include "platform/keyboard_break.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 6> menu_lines = {
    "RECFLIP version 1.0: record file converter",
    "convert:",
    " 1: sequential bbsfile to random (bbs.seq>>bbs.rnd)",
    " 2: sequential diskindex file to random (idx.seq>>idx.rnd)",
    " 3: random outfile to sequential (out.rnd>>out.txt) (idx format)",
    " 4: random bbsfile to sequential (bbsout.rnd>>bbsout.seq)",
};

constexpr std::string_view tool = "recflip";
constexpr std::array<std::string_view, 2> help_lines = { menu_lines[0], "command syntax: RECFLIP" };

// Everything one run works with; each mode uses its own part.
struct State {
    common::Reporter report { tool };
    std::int64_t R { 0 };
    common::Line BLINE;
    common::Line ILINE;
    common::BBSREC BBSR;
    common::INDXREC IDXR;
};

// Text lines become records 0, 1, 2, ... in the order of the lines. convert tells
// whether a field of the line was cut to its capacity.
template<typename Record, typename Convert>
void text_to_records(State& state, std::string const& text_name, std::string const& record_name,
    common::Line& line, Record& record, Convert convert)
{
    common::LossReport losses { tool, text_name };
    std::size_t const long_lines = losses.kind(common::long_lines_kind);
    std::size_t const fields_cut = losses.kind("lines with fields cut to their capacity");
    common::TextInput text;
    common::RecordFile<Record> records;
    state.report.check(text.open(text_name), "open", text_name);
    // Creating the output empties it: were it the input through a link, or the answers,
    // the input would be lost before its first line was read.
    common::refuse_output_onto_input(state.report, record_name, { { text_name }, { "" } });
    state.report.check(records.create(record_name), "create", record_name);
    common::KeptOutput kept { state.report, records, record_name };
    records.write_behind(256);
    state.R = 0;
    while (!text.at_end()) {
        std::string_view text_line; // of the read buffer, or of line where it is split
        state.report.check(text.read_line(text_line, line), "read", text_name);
        std::uint64_t line_number = static_cast<std::uint64_t>(state.R) + 1;
        if (text.line_was_cut())
            losses.count(long_lines, line_number);
        if (convert(text_line, record))
            losses.count(fields_cut, line_number);
        state.report.check(records.seek(state.R), "write", record_name);
        state.report.check(records.write(record), "write", record_name);
        ++state.R;
    }
    // Closing writes out the last records.
    state.report.check(records.close(), "write", record_name);
    state.report.check(text.close(), "close", text_name);
    losses.tell();
}

// A record's line and its CR LF, built straight in the output's buffer where there is
// room; put(image, out, full_length) puts the line of a record image, room_needed bytes
// at most, and gives its length. Gives the line's length before the cut to 255 bytes.
template<typename Put>
std::size_t write_record_line(
    State& state, common::TextOutput& text, unsigned char const* image, std::size_t room_needed, Put put)
{
    std::size_t full_length = 0;
    if (char* out = text.room(room_needed + common::line_end.size())) {
        std::size_t length = put(image, out, full_length);
        std::memcpy(out + length, common::line_end.data(), common::line_end.size());
        text.commit(length + common::line_end.size());
        return full_length;
    }
    char line[common::index_line_room > common::list_line_room ? common::index_line_room : common::list_line_room];
    std::size_t length = put(image, line, full_length);
    state.report.check(text.write_line(std::string_view(line, length)), "write", text.name());
    return full_length;
}

// Records become lines until the last whole record; a trailing fragment gives no line.
template<typename Record, typename Put>
void records_to_text(State& state, std::string const& record_name, std::string const& text_name, Record& record,
    std::size_t room_needed, Put put)
{
    common::LossReport losses { tool, record_name };
    std::size_t const lines_cut = losses.kind("lines cut to 255 bytes");
    std::size_t const fragment = losses.kind("trailing bytes that are no whole record", common::LossPlace::record);
    common::RecordFile<Record> records;
    common::TextOutput text;
    state.report.check(records.open(record_name), "open", record_name);
    records.read_ahead(256);
    common::refuse_output_onto_input(state.report, text_name, { { record_name }, { "" } });
    state.report.check(text.create(text_name), "create", text_name);
    common::KeptOutput kept { state.report, text, text_name };
    state.R = 0;
    for (;;) {
        bool at_end = true;
        state.report.check(records.at_end(at_end), "read", record_name);
        if (at_end)
            break;
        state.report.check(records.seek(state.R), "read", record_name);
        // The record is formatted from its image in the block read ahead; only where
        // there is none is it read and decoded, and the line made from its own image.
        unsigned char const* image = nullptr;
        state.report.check(records.next_image(image), "read", record_name);
        std::array<unsigned char, Record::size> own_image;
        if (!image) {
            common::Status read = records.read(record);
            if (read.code == common::error::disk_read && read.os_error == 0) {
                std::uint64_t whole = static_cast<std::uint64_t>(state.R) * Record::size;
                losses.count(fragment, static_cast<std::uint64_t>(state.R), records.size_in_bytes() - whole);
                break;
            }
            state.report.check(read, "read", record_name);
            record.encode(own_image.data());
            image = own_image.data();
        }
        ++state.R;
        if (write_record_line(state, text, image, room_needed, put) > common::Line::capacity)
            losses.count(lines_cut, static_cast<std::uint64_t>(state.R));
    }
    state.report.check(records.close(), "close", record_name);
    // Closing writes out the last buffered lines.
    state.report.check(text.close(), "write", text_name);
    losses.tell();
}

}

int main(int argc, char** argv)
{
    common::answer_help_or_version({ tool, help_lines }, argc, argv);
    platform::end_on_keyboard_break();
    State state;
    // The menu alone would change an input or an output that standard output is,
    // whichever mode the answer then selects.
    common::refuse_standard_output_onto_input(state.report,
        { { "bbs.seq" }, { "idx.seq" }, { "out.rnd" }, { "bbsout.rnd" }, { "" }, { "bbs.rnd", "output" },
            { "idx.rnd", "output" }, { "out.txt", "output" }, { "bbsout.seq", "output" } });
    for (auto line : menu_lines)
        common::write_console_line(state.report, line);

    common::TextInput console;
    state.report.check(console.open_console(), "open", "standard input");
    auto answer = console.read_number();
    state.report.check(console.read_status(), "read", "standard input");
    state.report.check(console.skip_to_line_end(), "read", "standard input");
    // Only the low 8 bits of the answer count, taken as a signed value.
    auto C = static_cast<std::int8_t>(static_cast<std::uint8_t>(static_cast<std::uint32_t>(answer.value)));

    switch (C) {
    case 1:
        text_to_records(state, "bbs.seq", "bbs.rnd", state.BLINE, state.BBSR,
            [](std::string_view line, common::BBSREC& record) {
                common::read_list_line(line, record);
                return false; // the fixed columns fit their fields
            });
        break;
    case 2:
        text_to_records(state, "idx.seq", "idx.rnd", state.ILINE, state.IDXR,
            [](std::string_view line, common::INDXREC& record) { return common::read_index_line(line, record); });
        break;
    case 3:
        records_to_text(state, "out.rnd", "out.txt", state.IDXR, common::index_line_room, common::put_index_line);
        break;
    case 4:
        records_to_text(state, "bbsout.rnd", "bbsout.seq", state.BBSR, common::list_line_room, common::put_list_line);
        break;
    default:
        break; // any other answer selects nothing
    }
    return 0;
}

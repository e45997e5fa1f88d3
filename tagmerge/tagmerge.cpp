// tagmerge: copies the descriptions and the category of a BBS list record file, sorted by
// name, into the index records that have no description, and writes every index record
// to a new index record file in the same order. Built twice: tagmerge matches whole
// names, tagmerg8 only their first 8 bytes.
#include "common/output_refusal.h"
#include "common/program_help.h"
#include "common/record_file.h"
#include "common/records.h"
#include "common/report.h"
#include "common/text_stream.h"
#include "platform/console.h"
#include "platform/keyboard_break.h"
#include "tagmerge/list_blocks.h"
#include "tagmerge/probe_cache.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

// What tells the two builds apart.
struct Build {
    std::string_view program;
    // How many bytes of FILENAME the search compares.
    std::size_t name_match_length;
    // The old counts and search bounds were 16-bit: tagmerge stops with 201 where one
    // would leave that range; tagmerg8 shows its counters wrapped and searches any list.
    bool stops_at_16_bit_limits;
    // tagmerge reads record 0 of the list for every index record, even of a list with no
    // whole record (and fails there); tagmerg8 then reads nothing and finds nothing.
    bool reads_record_0_of_an_empty_list;
};

#ifdef NAME_MATCH_LENGTH
constexpr Build build { "tagmerg8", NAME_MATCH_LENGTH, false, false };
#else
constexpr Build build { "tagmerge", decltype(common::INDXREC::FILENAME)::capacity, true, true };
#endif

constexpr std::int64_t largest_16_bit = 32767;

constexpr std::array<std::string_view, 3> usage_lines = {
    "command syntax: TAGMERGE <your_filelist> <bbs_filelist> <output_file>",
    "replace directory headers in pcbfiles.lst with \"categoryxxxx\" and",
    "<category[9]> for filename and description respectively",
};
constexpr std::string_view banner_line = "TAGMERGE version 1.0: description merger";
constexpr std::string_view mode_prompt = "Process C)ategories, D)escriptions, or B)oth ? ";
constexpr int counter_column = 1;
constexpr int counter_row = 6;

// Every place that can fail, as the runtime-error line shows it (SSSS:OOOO). The table is
// in tagmerge.1: a user who reports a location must be told what failed there.
namespace site {
    // 0001: the screen.
    constexpr common::Site clear_screen { 0x0001, 0x0001 };
    constexpr common::Site banner { 0x0001, 0x0005 };
    constexpr common::Site mode_prompt { 0x0001, 0x0006 };
    constexpr common::Site mode_answer { 0x0001, 0x0007 };
    constexpr common::Site processing_line { 0x0001, 0x0008 };
    constexpr common::Site current_record_line { 0x0001, 0x0009 };
    constexpr common::Site counter { 0x0001, 0x000A };
    constexpr common::Site screen_end { 0x0001, 0x000B };
    // 0002: opening the files and counting the index.
    constexpr common::Site open_index { 0x0002, 0x0001 };
    constexpr common::Site open_list { 0x0002, 0x0002 };
    constexpr common::Site output_is_an_input { 0x0002, 0x0003 };
    constexpr common::Site create_output { 0x0002, 0x0004 };
    constexpr common::Site count_index { 0x0002, 0x0005 };
    constexpr common::Site index_too_long { 0x0002, 0x0006 };
    constexpr common::Site standard_output_is_an_input { 0x0002, 0x0007 };
    // 0003: the record loop.
    constexpr common::Site index_at_end { 0x0003, 0x0001 };
    constexpr common::Site counter_too_large { 0x0003, 0x0002 };
    constexpr common::Site read_index { 0x0003, 0x0003 };
    constexpr common::Site seek_list_record_0 { 0x0003, 0x0004 };
    constexpr common::Site read_list_record_0 { 0x0003, 0x0005 };
    constexpr common::Site write_output { 0x0003, 0x0006 };
    constexpr common::Site count_list_for_record_0 { 0x0003, 0x0007 };
    // 0004: the search.
    constexpr common::Site count_list { 0x0004, 0x0001 };
    constexpr common::Site upper_bound_too_large { 0x0004, 0x0002 };
    // 0004:0003, seeking a probe, is gone: probes read blocks at their place.
    constexpr common::Site read_probe { 0x0004, 0x0004 };
    constexpr common::Site lower_bound_too_large { 0x0004, 0x0005 };
    // 0005: closing.
    constexpr common::Site close_output { 0x0005, 0x0001 };
    constexpr common::Site close_list { 0x0005, 0x0002 };
    constexpr common::Site close_index { 0x0005, 0x0003 };
}

// Everything one run works with.
struct State {
    platform::ConsoleScreen screen;
    common::TextInput console;
    common::RecordFile<common::INDXREC> IDX;
    common::RecordFile<common::BBSREC> BBS;
    common::RecordFile<common::INDXREC> OUT;
    common::INDXREC IDXR;
    common::BBSREC BBSR;
    char P { 0 };
    common::FixedString<11> CATR;
    std::int16_t IS { 0 };
    std::int16_t IC { 0 };
    // Record 0 of the list, as read last, is the category record: the search leaves it
    // out, since its lower-case name sorts after the upper-case names that follow it.
    bool list_starts_with_category { false };
    // The list does not change during a run: record 0 and the names of the first probes
    // of every search are read from the file once, and blocks of it are kept.
    std::optional<common::BBSREC> list_record_0;
    tagmerge::ProbeCache probes;
    tagmerge::ListBlocks blocks;
};

[[noreturn]] void end_run(State& state, common::ErrorCode code, common::Site where)
{
    (void)state.screen.finish();
    common::end_with_runtime_error(code, where);
}

// Records go to OUT in blocks when nobody watches the counter; a write that fails shows
// the number of the first index record that did not reach the file, as when every
// record is written by itself.
[[noreturn]] void fail_output(State& state, common::Status status)
{
    state.IC = static_cast<std::int16_t>(state.OUT.records_written() + 1);
    (void)state.screen.write_at(counter_column, counter_row, std::to_string(state.IC));
    end_run(state, status.code, site::write_output);
}

// The one way out on a failure: the last counter value first, then the runtime-error line.
[[noreturn]] void fail(State& state, common::ErrorCode code, common::Site where)
{
    // The records handled before the failure stay in OUT, also those not yet written out.
    // Written one by one they would have gone out before this failure, so a failure in
    // writing them is the first one, and the one reported.
    if (common::Status written = state.OUT.flush(); written.failed())
        fail_output(state, written);
    end_run(state, code, where);
}

void check(State& state, common::Status status, common::Site where)
{
    if (status.failed())
        fail(state, status.code, where);
}

void check_output(State& state, common::Status status)
{
    if (status.failed())
        fail_output(state, status);
}

void check_screen(State& state, platform::OsError os_error, common::Site where)
{
    if (os_error != 0)
        fail(state, common::from_os(os_error).code, where);
}

// The mode letter, asked until the first character of a line is C, D or B in either
// case; nothing when the input ends first.
std::optional<char> ask_mode(State& state)
{
    check(state, state.console.open_console(), site::mode_answer);
    for (;;) {
        check_screen(state, state.screen.write_line(mode_prompt), site::mode_prompt);
        common::Line answer;
        {
            platform::TypingLineMode typing;
            if (state.console.at_end()) {
                check(state, state.console.read_status(), site::mode_answer);
                return std::nullopt;
            }
            check(state, state.console.read_line(answer), site::mode_answer);
        }
        check_screen(state, state.screen.answered(answer.view()), site::mode_answer);
        // An empty line answers with its line end, which is no mode.
        char letter = answer.view().empty() ? '\r' : answer.view().front();
        if (letter >= 'a' && letter <= 'z')
            letter = static_cast<char>(letter - 'a' + 'A');
        if (letter == 'C' || letter == 'D' || letter == 'B')
            return letter;
    }
}

void open_files(
    State& state, std::string const& index_name, std::string const& list_name, std::string const& output_name)
{
    check(state, state.IDX.open(index_name), site::open_index);
    check(state, state.BBS.open(list_name), site::open_list);
    // Creating the output over an input would empty that input before it is read.
    if (common::output_onto_input(output_name, { { index_name }, { list_name } }))
        fail(state, common::error::access_denied, site::output_is_an_input);
    check(state, state.OUT.create(output_name), site::create_output);
}

std::string_view name_part(std::string_view FILENAME) { return FILENAME.substr(0, build.name_match_length); }

bool is_empty_category(common::FixedString<11> const& CAT)
{
    return CAT.empty() || CAT.view() == common::empty_quoted_field;
}

// Record 0 is read again for every index record; it carries the category when it is
// the category record.
void read_list_record_0(State& state)
{
    state.list_starts_with_category = false;
    if (!build.reads_record_0_of_an_empty_list) {
        std::int64_t records = 0;
        check(state, state.BBS.count(records), site::count_list_for_record_0);
        if (records == 0)
            return;
    }
    if (state.list_record_0) {
        state.BBSR = *state.list_record_0;
    } else {
        check(state, state.BBS.seek(0), site::seek_list_record_0);
        check(state, state.BBS.read(state.BBSR), site::read_list_record_0);
        state.list_record_0 = state.BBSR;
    }
    if (state.BBSR.FILENAME.view() != common::category_record_name)
        return;
    state.list_starts_with_category = true;
    if (state.P != 'D')
        state.CATR.assign(state.BBSR.DESC.view());
}

// One probe of the search: the name of list record MID as the search compares it,
// from the kept names when the probe's place in the halving (place) has one, else from
// the record in the list's kept blocks; the list is never held in memory whole.
std::string_view probe(State& state, std::int64_t MID, std::size_t place)
{
    std::string_view name;
    if (state.probes.find(place, name))
        return name;
    unsigned char const* image = nullptr;
    check(state, state.blocks.image(state.BBS, MID, image), site::read_probe);
    name = name_part(common::BBSREC::filename_in(image));
    state.probes.keep(place, name);
    return name;
}

// The record the search found, whole, into BBSR.
void read_found(State& state, std::int64_t MID)
{
    unsigned char const* image = nullptr;
    check(state, state.blocks.image(state.BBS, MID, image), site::read_probe);
    state.BBSR.decode(image);
}

// Halves the list for the name of IDXR. When it returns true, BBSR holds the first
// record of an equal name that the halving met.
bool search(State& state)
{
    std::int64_t records = 0;
    check(state, state.BBS.count(records), site::count_list);
    std::int64_t FIRST = state.list_starts_with_category ? 1 : 0;
    std::int64_t LAST = records - 1;
    if (build.stops_at_16_bit_limits && LAST > largest_16_bit)
        fail(state, common::error::range, site::upper_bound_too_large);
    std::string_view VALU = name_part(state.IDXR.FILENAME.view());
    state.probes.use_bounds(FIRST, LAST);
    std::size_t place = 0;
    while (FIRST <= LAST) {
        std::int64_t MID = FIRST + (LAST - FIRST) / 2; // (FIRST + LAST) / 2 without overflow
        std::string_view POINT = probe(state, MID, place);
        if (VALU < POINT) {
            LAST = MID - 1;
            place = tagmerge::ProbeCache::lower(place);
        } else if (VALU > POINT) {
            FIRST = MID + 1;
            place = tagmerge::ProbeCache::upper(place);
            if (build.stops_at_16_bit_limits && FIRST > largest_16_bit)
                fail(state, common::error::range, site::lower_bound_too_large);
        } else {
            read_found(state, MID);
            return true;
        }
    }
    return false;
}

void merge_record(State& state)
{
    if (state.IDXR.DESC.view() != common::empty_quoted_field)
        return;
    if (!search(state))
        return;
    if (state.P != 'C')
        state.IDXR.DESC.assign(state.BBSR.DESC.view());
    if (state.P != 'D' && is_empty_category(state.IDXR.CAT))
        state.IDXR.CAT.assign(state.CATR.view());
}

void next_counter(State& state)
{
    if (build.stops_at_16_bit_limits && state.IC == largest_16_bit)
        fail(state, common::error::range, site::counter_too_large);
    state.IC = static_cast<std::int16_t>(state.IC + 1); // tagmerg8: wraps to -32768
    check_screen(
        state, state.screen.write_at(counter_column, counter_row, std::to_string(state.IC)), site::counter);
}

}

int main(int argc, char** argv)
{
    common::ProgramHelp const help { build.program, usage_lines };
    common::answer_help_or_version(help, argc, argv); // before the screen is cleared
    platform::end_on_keyboard_break(); // Ctrl-C: status 255, no message.
    // The screen's first text would land in an input that standard output is; so would
    // the runtime-error line, which goes to standard error instead.
    if (argc == 4 && common::standard_output_onto_input({ { argv[1] }, { argv[2] }, { "" } }))
        common::end_with_runtime_error_on_standard_error(common::error::access_denied, site::standard_output_is_an_input);
    State state;
    check_screen(state, state.screen.clear(), site::clear_screen);
    if (argc != 4)
        common::end_with_usage(help);
    check_screen(state, state.screen.write_line(banner_line), site::banner);
    auto mode = ask_mode(state);
    if (!mode)
        return 1; // the input ended before a mode was chosen: no file is touched
    state.P = *mode;
    state.CATR.assign("");

    open_files(state, argv[1], argv[2], argv[3]);
    std::int64_t records = 0;
    check(state, state.IDX.count(records), site::count_index);
    state.IDX.read_ahead(128); // the index is read once, front to back
    if (!state.screen.is_terminal())
        state.OUT.write_behind(128);
    if (build.stops_at_16_bit_limits && records > largest_16_bit)
        fail(state, common::error::range, site::index_too_long);
    state.IS = static_cast<std::int16_t>(records); // tagmerg8: the low 16 bits, signed
    state.IC = 0;
    check_screen(state, state.screen.write_line("Processing " + std::to_string(state.IS) + " records"),
        site::processing_line);
    check_screen(state, state.screen.write_line("Current record:"), site::current_record_line);

    for (;;) {
        bool at_end = true;
        check(state, state.IDX.at_end(at_end), site::index_at_end);
        if (at_end)
            break;
        next_counter(state);
        check(state, state.IDX.read(state.IDXR), site::read_index);
        read_list_record_0(state);
        merge_record(state);
        check_output(state, state.OUT.write(state.IDXR));
    }
    check_output(state, state.OUT.flush());
    check_screen(state, state.screen.finish(), site::screen_end);

    check(state, state.OUT.close(), site::close_output);
    check(state, state.BBS.close(), site::close_list);
    check(state, state.IDX.close(), site::close_index);
    return 0;
}

// tagmerge: copies the descriptions and the category of a BBS list record file, sorted by
// name, into the index records that have no description, and writes every index record
// to a new index record file in the same order. Built twice: tagmerge matches whole
// names, tagmerg8 only their first 8 bytes.
#include "common/cli/loss_report.h"
#include "common/cli/output_refusal.h"
#include "common/cli/program_help.h"
#include "common/cli/report.h"
#include "common/cli/shown_name.h"
#include "common/formats/line_end.h"
#include "common/formats/records.h"
#include "common/io/record_file.h"
#include "common/io/text_stream.h"
#include "platform/console.h"
#include "platform/keyboard_break.h"
#include "tagmerge/list_blocks.h"
#include "tagmerge/probe_cache.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
// The program's name in its messages.
constexpr std::string_view tool = build.program;

// A list longer than this is not read through for its order before the merge, so that
// a few names merged against a very large list do not wait for a pass over all of it.
constexpr std::int64_t largest_checked_list = 1'048'576;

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
    constexpr common::Site read_list_in_order { 0x0002, 0x0008 };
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

// Which file a failure concerns, for its line on standard error.
enum class Concerns { screen, console, index, list, output };

// What failed at each place, for the line on standard error that names the file and the
// cause beside the runtime-error line.
struct Failed {
    std::string_view action;
    Concerns file;
};

Failed failed_at(common::Site where)
{
    switch (where.segment) {
    case 0x0001:
        if (where.offset == site::mode_answer.offset)
            return { "read", Concerns::console };
        return { "write", Concerns::screen };
    case 0x0002:
        if (where.offset == site::open_index.offset)
            return { "open", Concerns::index };
        if (where.offset == site::open_list.offset)
            return { "open", Concerns::list };
        if (where.offset == site::output_is_an_input.offset || where.offset == site::create_output.offset)
            return { "create", Concerns::output };
        if (where.offset == site::read_list_in_order.offset)
            return { "read", Concerns::list };
        return { "read", Concerns::index };
    case 0x0003:
        if (where.offset == site::write_output.offset)
            return { "write", Concerns::output };
        if (where.offset == site::seek_list_record_0.offset || where.offset == site::read_list_record_0.offset
            || where.offset == site::count_list_for_record_0.offset)
            return { "read", Concerns::list };
        return { "read", Concerns::index };
    case 0x0004:
        return { "read", Concerns::list };
    default:
        if (where.offset == site::close_output.offset)
            return { "write", Concerns::output };
        return { "close", where.offset == site::close_list.offset ? Concerns::list : Concerns::index };
    }
}

// The order of the list, read through once before the merge: the search trusts it, and
// a name below a record out of order may not be found.
struct ListOrder {
    std::uint64_t out_of_order { 0 }; // records whose name sorts before the one above
    std::int64_t first_out_of_order { 0 };
    // Names that more than one record holds: the search finds whichever copy its halving
    // meets first. Counted once a name, at the first record that repeats it.
    std::uint64_t repeated_names { 0 };
    std::int64_t first_repeat { 0 };
    // Whether the first name after the category record begins with a double quote;
    // nothing for a list with no such record.
    std::optional<bool> first_name_quoted;
};

// What the lookups met, for the warning when none found its name.
struct Lookups {
    std::uint64_t made { 0 };
    std::uint64_t found { 0 };
    bool first_name_quoted { false }; // of the first index name looked up
};

// Everything one run works with.
struct State {
    // The three files as messages name them.
    std::string index_name;
    std::string list_name;
    std::string output_name;
    std::string refusal; // why the output may not be created
    platform::ConsoleScreen screen { common::line_end };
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
    // The category record's category is longer than CAT holds: the index records given
    // it get its first 11 bytes, without the closing quote.
    bool category_is_cut { false };
    std::uint64_t cut_categories { 0 };
    std::int64_t first_cut_category { 0 }; // the index record
    // The list does not change during a run: record 0 and the names of the first probes
    // of every search are read from the file once, and blocks of it are kept.
    std::optional<common::BBSREC> list_record_0;
    tagmerge::ProbeCache probes;
    tagmerge::ListBlocks blocks;
    ListOrder order;
    Lookups lookups;
};

std::string_view name_of(State const& state, Concerns file)
{
    switch (file) {
    case Concerns::screen:
        return "standard output";
    case Concerns::console:
        return "standard input";
    case Concerns::index:
        return state.index_name;
    case Concerns::list:
        return state.list_name;
    case Concerns::output:
        break;
    }
    return state.output_name;
}

std::string cause_of(
    State const& state, common::ErrorCode code, common::Site where, platform::OsError os_error)
{
    if (where.segment == site::output_is_an_input.segment && where.offset == site::output_is_an_input.offset)
        return state.refusal;
    if (code == common::error::range) {
        if (where.segment == site::index_too_long.segment)
            return "it holds more than 32767 records";
        if (where.segment == site::counter_too_large.segment && where.offset == site::counter_too_large.offset)
            return "it goes on past its 32767th record";
        return "it holds more records than the search reaches (32768)";
    }
    if (code == common::error::disk_read && os_error == 0 && where.segment == site::read_list_record_0.segment
        && where.offset == site::read_list_record_0.offset)
        return "it holds no whole record";
    return common::cause_text(common::failure(code, os_error));
}

// The runtime-error line on standard output, and beside it the line on standard error
// that names the file and the cause, as every tool of the suite reports a failure.
[[noreturn]] void end_run(State& state, common::Status status, common::Site where)
{
    (void)state.screen.finish();
    Failed failed = failed_at(where);
    common::write_failure_line(tool, failed.action, name_of(state, failed.file),
        cause_of(state, status.code, where, status.os_error));
    common::end_with_runtime_error(status.code, where);
}

// Records go to OUT in blocks when nobody watches the counter; a write that fails shows
// the number of the first index record that did not reach the file, as when every
// record is written by itself.
[[noreturn]] void fail_output(State& state, common::Status status)
{
    state.IC = static_cast<std::int16_t>(state.OUT.records_written() + 1);
    (void)state.screen.write_at(counter_column, counter_row, std::to_string(state.IC));
    end_run(state, status, site::write_output);
}

// The one way out on a failure: the last counter value first, then the runtime-error line.
[[noreturn]] void fail(State& state, common::Status status, common::Site where)
{
    // The records handled before the failure stay in OUT, also those not yet written out.
    // Written one by one they would have gone out before this failure, so a failure in
    // writing them is the first one, and the one reported.
    if (common::Status written = state.OUT.flush(); written.failed())
        fail_output(state, written);
    end_run(state, status, where);
}

[[noreturn]] void fail(State& state, common::ErrorCode code, common::Site where)
{
    fail(state, common::failure(code), where);
}

void check(State& state, common::Status status, common::Site where)
{
    if (status.failed())
        fail(state, status, where);
}

void check_output(State& state, common::Status status)
{
    if (status.failed())
        fail_output(state, status);
}

void check_screen(State& state, platform::OsError os_error, common::Site where)
{
    if (os_error != 0)
        fail(state, common::from_os(os_error), where);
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

void check_list_order(State& state);

void open_files(
    State& state, std::string const& index_name, std::string const& list_name, std::string const& output_name)
{
    check(state, state.IDX.open(index_name), site::open_index);
    check(state, state.BBS.open(list_name), site::open_list);
    // Creating the output over an input (the answers too) would empty that input before
    // it is read.
    if (auto cause = common::output_onto_input(output_name, { { index_name }, { list_name }, { "" } })) {
        state.refusal = *cause;
        fail(state, common::error::access_denied, site::output_is_an_input);
    }
    // A failure in reading the list through leaves an existing output as it was.
    check_list_order(state);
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
    if (state.P != 'D') {
        state.CATR.assign(state.BBSR.DESC.view());
        state.category_is_cut = state.BBSR.DESC.view().size() > state.CATR.capacity;
    }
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

// The places of the halving's probes in the order of their records: the halving over
// bounds first to last, walked in order, meets every record once, from the first to the
// last, so a pass over the list can keep the name of every probe the searches will make.
class HalvingWalk {
public:
    HalvingWalk(std::int64_t first, std::int64_t last) { descend(first, last, 0); }

    // The place of the next record of the walk.
    std::size_t next()
    {
        Probe const probe = m_stack[--m_depth];
        descend(probe.MID + 1, probe.LAST, tagmerge::ProbeCache::upper(probe.place));
        return probe.place;
    }

private:
    struct Probe {
        std::int64_t MID;
        std::int64_t LAST;
        std::size_t place;
    };

    void descend(std::int64_t FIRST, std::int64_t LAST, std::size_t place)
    {
        while (FIRST <= LAST) {
            std::int64_t MID = FIRST + (LAST - FIRST) / 2;
            m_stack[m_depth++] = { MID, LAST, place };
            LAST = MID - 1;
            place = tagmerge::ProbeCache::lower(place);
        }
    }

    // A halving of 64-bit bounds is at most 64 probes deep.
    std::array<Probe, 64> m_stack {};
    std::size_t m_depth { 0 };
};

// One pass over the list, front to back with fixed memory: the records whose name
// sorts before the name of the record above them, the category record at record 0
// left out. A list too long to be checked gives only its first name.
void check_list_order(State& state)
{
    std::int64_t records = 0;
    check(state, state.BBS.count(records), site::read_list_in_order);
    bool const whole_list = records <= largest_checked_list;
    std::int64_t const end = whole_list ? records : std::min<std::int64_t>(records, 2);
    // Names are compared where they lie in blocks of 512 records, one read a block: the
    // pass costs little beside the merge (bench/tagmerge_bench.sh).
    constexpr std::size_t block_records = 512;
    std::vector<unsigned char> block(block_records * common::BBSREC::size);
    // The name above, where it lies in the block; copied only when the next block is
    // read over it.
    common::FixedString<15> above_block;
    std::string_view above;
    std::int64_t first = 0;
    std::optional<HalvingWalk> walk;
    bool above_repeats = false; // the record above holds the name of the one above it
    for (std::int64_t start = 0; start < end; start += static_cast<std::int64_t>(block_records)) {
        above_block.assign(above);
        above = above_block.view();
        std::size_t got = 0;
        check(state, state.BBS.read_from(start, block.data(), block.size(), got), site::read_list_in_order);
        auto const in_block
            = std::min<std::int64_t>(end - start, static_cast<std::int64_t>(got / common::BBSREC::size));
        if (in_block == 0)
            return; // the list is shorter than it was counted
        for (std::int64_t at = 0; at < in_block; ++at) {
            std::int64_t const R = start + at;
            std::string_view const name
                = common::BBSREC::filename_in(block.data() + static_cast<std::size_t>(at) * common::BBSREC::size);
            if (R == 0 && name == common::category_record_name) {
                first = 1;
                continue;
            }
            if (R == first && whole_list) {
                // Every search halves these bounds: the names of its probes are kept now.
                walk.emplace(first, records - 1);
                state.probes.use_bounds(first, records - 1);
            }
            if (walk)
                state.probes.keep(walk->next(), name_part(name));
            if (R == first) {
                state.order.first_name_quoted = name.starts_with('"');
                if (!whole_list)
                    return;
            } else if (name_part(name) == name_part(above)) {
                if (!above_repeats && state.order.repeated_names++ == 0)
                    state.order.first_repeat = R;
                above_repeats = true;
                above = name;
                continue;
            } else if (name_part(name) < name_part(above) && state.order.out_of_order++ == 0) {
                state.order.first_out_of_order = R;
            }
            above_repeats = false;
            above = name;
        }
    }
}

// The warnings of a run that ended normally: a list out of order or holding a name more
// than once or ending inside a record, categories cut, and lookups that found nothing,
// often because the index's names are not quoted as the list's are.
void tell_warnings(State const& state)
{
    common::LossReport losses { tool, state.list_name };
    std::size_t const out_of_order = losses.kind("list records out of name order", common::LossPlace::record);
    std::size_t const repeated = losses.kind("names listed more than once", common::LossPlace::record);
    if (state.order.out_of_order > 0)
        losses.count(out_of_order, static_cast<std::uint64_t>(state.order.first_out_of_order),
            state.order.out_of_order);
    if (state.order.repeated_names > 0)
        losses.count(
            repeated, static_cast<std::uint64_t>(state.order.first_repeat), state.order.repeated_names);
    losses.tell();
    // As a fragment at the end of the index is reported; the list's takes no part in the
    // search, so the run goes on without it.
    if (std::uint64_t fragment = state.BBS.size_in_bytes() % common::BBSREC::size; fragment > 0)
        common::tell_warning(tool,
            state.list_name + ": the file ends inside a record: the " + std::to_string(fragment)
                + (state.BBS.size_in_bytes() < common::BBSREC::size ? " bytes of the file are left out"
                                                                    : " bytes after its last whole record are left out"));
    common::LossReport cut { tool, state.output_name };
    std::size_t const cut_categories = cut.kind("categories cut to the field", common::LossPlace::record);
    if (state.cut_categories > 0)
        cut.count(cut_categories, static_cast<std::uint64_t>(state.first_cut_category), state.cut_categories);
    cut.tell();
    if (state.lookups.made == 0 || state.lookups.found > 0)
        return;
    common::tell_warning(tool, state.list_name + ": no index name was found in the list");
    if (state.order.first_name_quoted && *state.order.first_name_quoted != state.lookups.first_name_quoted)
        common::tell_warning(tool,
            state.list_name
                + ": the index names are not quoted like the list names (see diskette-formats(5))");
}

void merge_record(State& state)
{
    if (state.IDXR.DESC.view() != common::empty_quoted_field)
        return;
    if (state.lookups.made++ == 0)
        state.lookups.first_name_quoted = state.IDXR.FILENAME.view().starts_with('"');
    if (!search(state))
        return;
    ++state.lookups.found;
    if (state.P != 'C')
        state.IDXR.DESC.assign(state.BBSR.DESC.view());
    if (state.P != 'D' && is_empty_category(state.IDXR.CAT)) {
        state.IDXR.CAT.assign(state.CATR.view());
        if (state.category_is_cut && state.cut_categories++ == 0)
            state.first_cut_category = state.IC - 1;
    }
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
    // The screen's first text would land in an input or the output that standard output
    // is; so would the runtime-error line, which goes to standard error instead.
    if (argc == 4)
        if (auto cause = common::standard_output_onto_input({ { argv[1] }, { argv[2] }, { "" }, { argv[3], "output" } })) {
            common::write_failure_line(tool, "write", "standard output", *cause);
            common::end_with_runtime_error_on_standard_error(
                common::error::access_denied, site::standard_output_is_an_input);
        }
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

    state.index_name = common::shown_name(argv[1]);
    state.list_name = common::shown_name(argv[2]);
    state.output_name = common::shown_name(argv[3]);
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
    tell_warnings(state);
    return 0;
}

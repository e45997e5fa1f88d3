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
#include "tagmerge/failure_sites.h"
#include "tagmerge/index_image.h"
#include "tagmerge/list_pass.h"
#include "tagmerge/list_scan.h"
#include "tagmerge/list_search.h"
#include "tagmerge/lookup_batch.h"
#include "tagmerge/scan_batch.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace {

using tagmerge::Concerns;
using tagmerge::FailureSite;
namespace site = tagmerge::site;

// What tells the two builds apart.
struct Build {
    std::string_view program;
    tagmerge::SearchRules search;
    // Index records handled together when nobody watches the counter (probe_cache.h
    // says which benchmark rows each size serves); as many as the 8 MB of the merger's
    // goal leave beside the kept probe names and fingerprints.
    std::size_t records_per_batch;
    // The longest list whose records' fingerprints are kept (name_fingerprints.h): the
    // longest read through before the merge for tagmerg8; none for tagmerge, which keeps
    // the name of every record it can search.
    std::size_t fingerprinted_records;
    // The old counters were 16-bit: tagmerge stops with 201 where one would leave that
    // range; tagmerg8 shows its counters wrapped.
    bool stops_at_16_bit_limits;
    // tagmerge reads record 0 of the list for every index record, even of a list with no
    // whole record (and fails there); tagmerg8 then reads nothing and finds nothing.
    bool reads_record_0_of_an_empty_list;
    // The memory of a batch looked up by a scan of the list (scan_batch.h): what the
    // batch in name order and the kept probe names and fingerprints free, less the
    // blocks the scans read into, so that the merger's memory stays within its 8 MB.
    std::size_t scan_batch_bytes;
};

#ifdef NAME_MATCH_LENGTH
constexpr Build build {
    "tagmerg8", { NAME_MATCH_LENGTH, false, 16 }, 8192, tagmerge::largest_checked_list, false, false, 4'718'592
};
#else
constexpr Build build {
    "tagmerge", { decltype(common::INDXREC::FILENAME)::capacity, true, 15 }, 10923, 0, true, true, 4'194'304
};
#endif
// The program's name in its messages.
constexpr std::string_view tool = build.program;

// A scan batch's records to look up, in 12 bytes where the names compared are short.
using ScanBatch = tagmerge::ScanBatch<
    std::conditional_t<build.search.name_match_length <= 8, tagmerge::ShortLookup, tagmerge::WideLookup>>;

constexpr std::int64_t largest_16_bit = 32767;

// Room for the descriptions a batch's searches find, kept apart from its records until
// they are written (lookup_batch.h): those of 10923 found records of 23 bytes, the
// benchmark's, and of 4000 of 64 bytes.
constexpr std::size_t found_description_bytes = 256 * 1024;

// Index records read with one call while a scan batch is gathered and written, and list
// records read with one call by a scan: blocks of about 128 KiB, the I/O floor's.
constexpr std::size_t index_block_records = 416;
constexpr std::size_t scan_block_records = 480;
// The description bytes a record of a scan batch is expected to keep: those the batch
// before it kept, a record on the average, and a 32nd more, where the descriptions of the
// next are alike (one that finds no room is read as its record is written).
std::size_t description_bytes_a_record(std::size_t bytes, std::size_t records)
{
    return records == 0 ? 0 : bytes * 33 / 32 / records;
}
// How far ahead of the record being written its kept description is fetched.
constexpr std::size_t prefetch_distance = 16;

constexpr std::array<std::string_view, 3> usage_lines = {
    "command syntax: TAGMERGE <your_filelist> <bbs_filelist> <output_file>",
    "replace directory headers in pcbfiles.lst with \"categoryxxxx\" and",
    "<category[9]> for filename and description respectively",
};
constexpr std::string_view banner_line = "TAGMERGE version 1.0: description merger";
constexpr std::string_view mode_prompt = "Process C)ategories, D)escriptions, or B)oth ? ";
constexpr int counter_column = 1;
constexpr int counter_row = 6;

// What the lookups met, for the warning when none found its name.
struct Lookups {
    std::uint64_t made { 0 };
    std::uint64_t found { 0 };
    bool first_name_quoted { false }; // of the first index name looked up
};

// A failure met while a batch was gathered or looked up: reported once the records
// before it are written, with the counter it showed, as a run handling one record at a
// time would have stopped there.
struct Pending {
    common::Status status;
    FailureSite const* where;
    std::int16_t IC;
    std::size_t slot; // the records before it are written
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
    // The index and the output are handled as record images (index_image.h).
    common::RecordStore IDX { common::INDXREC::size };
    common::RecordFile<common::BBSREC> BBS;
    common::RecordStore OUT { common::INDXREC::size };
    common::BBSREC BBSR;
    char P { 0 };
    common::FixedString<11> CATR;
    std::int16_t IS { 0 };
    std::int16_t IC { 0 };
    bool counted { false }; // IC has counted a record and stands on the screen
    std::int64_t index_records_read { 0 };
    // Record 0 of the list, as read last, is the category record: the search leaves it
    // out, since its lower-case name sorts after the upper-case names that follow it.
    bool list_starts_with_category { false };
    // The category record's category is longer than CAT holds: the index records given
    // it get its first 11 bytes, without the closing quote.
    bool category_is_cut { false };
    std::uint64_t cut_categories { 0 };
    std::int64_t first_cut_category { 0 }; // the index record
    // The list does not change during a run: record 0 is read from the file once.
    std::optional<common::BBSREC> list_record_0;
    tagmerge::ListSearch search { build.search, build.fingerprinted_records };
    tagmerge::ListOrder order;
    Lookups lookups;
    std::optional<Pending> pending;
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

std::string cause_of(State const& state, common::Status status, FailureSite const& where)
{
    if (where.refused)
        return state.refusal;
    if (tagmerge::has_own_cause(where, status))
        return std::string(where.own_cause.text);
    return common::cause_text(status);
}

// The runtime-error line on standard output, and beside it the line on standard error
// that names the file and the cause, as every tool of the suite reports a failure.
[[noreturn]] void end_run(State& state, common::Status status, FailureSite const& where)
{
    (void)state.screen.finish();
    common::write_failure_line(tool, where.action, name_of(state, where.file), cause_of(state, status, where));
    common::end_with_runtime_error(status.code, where.where);
}

// The counter as it stands, at column 1 of row 6, once it has counted a record.
void show_counter(State& state)
{
    if (state.counted)
        (void)state.screen.write_at(counter_column, counter_row, std::to_string(state.IC));
}

// Records go to OUT in blocks when nobody watches the counter; a write that fails shows
// the number of the first index record that did not reach the file, as when every
// record is written by itself.
[[noreturn]] void fail_output(State& state, common::Status status)
{
    state.IC = static_cast<std::int16_t>(state.OUT.records_written() + 1);
    state.counted = true;
    show_counter(state);
    end_run(state, status, site::write_output);
}

// The one way out on a failure: the last counter value first, then the runtime-error line.
[[noreturn]] void fail(State& state, common::Status status, FailureSite const& where)
{
    // The records handled before the failure stay in OUT, also those not yet written out.
    // Written one by one they would have gone out before this failure, so a failure in
    // writing them is the first one, and the one reported.
    if (common::Status written = state.OUT.flush(); written.failed())
        fail_output(state, written);
    end_run(state, status, where);
}

void check(State& state, common::Status status, FailureSite const& where)
{
    if (status.failed())
        fail(state, status, where);
}

void check_output(State& state, common::Status status)
{
    if (status.failed())
        fail_output(state, status);
}

void check_screen(State& state, platform::OsError os_error, FailureSite const& where)
{
    if (os_error != 0)
        fail(state, common::from_os(os_error), where);
}

// Standard output that is one of the inputs or the output would take the screen's first
// text; the runtime-error line goes to standard error instead.
void refuse_standard_output_onto_an_input(int argc, char** argv)
{
    if (argc != 4)
        return;
    if (auto cause
        = common::standard_output_onto_input({ { argv[1] }, { argv[2] }, { "" }, { argv[3], "output" } })) {
        common::write_failure_line(tool, "write", "standard output", *cause);
        common::end_with_runtime_error_on_standard_error(
            common::error::access_denied, site::standard_output_is_an_input.where);
    }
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

void open_inputs(State& state, std::string const& index_name, std::string const& list_name)
{
    check(state, state.IDX.open(index_name), site::open_index);
    check(state, state.BBS.open(list_name), site::open_list);
}

// Creating the output over an input (the answers too) would empty that input before it
// is read.
void refuse_output_onto_an_input(
    State& state, std::string const& index_name, std::string const& list_name, std::string const& output_name)
{
    if (auto cause = common::output_onto_input(output_name, { { index_name }, { list_name }, { "" } })) {
        state.refusal = *cause;
        fail(state, common::failure(common::error::access_denied), site::output_is_an_input);
    }
}

// The number of index records, 16-bit as the screen shows it.
void count_index(State& state)
{
    std::int64_t records = 0;
    check(state, state.IDX.count(records), site::count_index);
    state.IDX.read_ahead(128); // the index is read once, front to back
    if (!state.screen.is_terminal())
        state.OUT.write_behind(128);
    if (build.stops_at_16_bit_limits && records > largest_16_bit)
        fail(state, common::failure(common::error::range), site::index_too_long);
    state.IS = static_cast<std::int16_t>(records); // tagmerg8: the low 16 bits, signed
    state.IC = 0;
    check_screen(state, state.screen.write_line("Processing " + std::to_string(state.IS) + " records"),
        site::processing_line);
    check_screen(state, state.screen.write_line("Current record:"), site::current_record_line);
}

// The failure is kept to be reported after the records before it; false when it is.
bool defer(State& state, common::Status status, FailureSite const& where, std::size_t slot)
{
    if (!status.failed())
        return true;
    state.pending = Pending { status, &where, state.IC, slot };
    return false;
}

// Record 0 is read again for every index record; it carries the category when it is
// the category record.
bool read_list_record_0(State& state, std::size_t slot)
{
    state.list_starts_with_category = false;
    if (!build.reads_record_0_of_an_empty_list) {
        std::int64_t records = 0;
        if (!defer(state, state.BBS.count(records), site::count_list_for_record_0, slot))
            return false;
        if (records == 0)
            return true;
    }
    if (!state.list_record_0) {
        if (!defer(state, state.BBS.seek(0), site::seek_list_record_0, slot)
            || !defer(state, state.BBS.read(state.BBSR), site::read_list_record_0, slot))
            return false;
        state.list_record_0 = state.BBSR;
    }
    common::BBSREC const& record_0 = *state.list_record_0;
    if (record_0.FILENAME.view() != common::category_record_name)
        return true;
    state.list_starts_with_category = true;
    if (state.P != 'D') {
        state.CATR.assign(record_0.DESC.view());
        state.category_is_cut = record_0.DESC.view().size() > state.CATR.capacity;
    }
    return true;
}

// The next counter value on the screen, before the record is read. Off a terminal only
// the last value is ever shown: it is placed once a batch (merge()).
bool next_counter(State& state, std::size_t slot)
{
    if (build.stops_at_16_bit_limits && state.IC == largest_16_bit)
        return defer(state, common::failure(common::error::range), site::counter_too_large, slot);
    state.IC = static_cast<std::int16_t>(state.IC + 1); // tagmerg8: wraps to -32768
    state.counted = true;
    if (!state.screen.is_terminal())
        return true;
    platform::OsError shown = state.screen.write_at(counter_column, counter_row, std::to_string(state.IC));
    return defer(state, common::from_os(shown), site::counter, slot);
}

// As many whole index records as the empty batch takes, read into it with one call;
// none when the call fails, so that the records are then read one by one and a bad
// place is met at its record (goal: the merger's time in name order, rows of
// bench/tagmerge_bench.sh). The index's position is then past them.
std::size_t read_at_once(State& state, tagmerge::LookupBatch& batch)
{
    std::int64_t const at = state.index_records_read;
    auto const whole = static_cast<std::int64_t>(state.IDX.size_in_bytes() / common::INDXREC::size);
    auto const records = static_cast<std::size_t>(std::clamp<std::int64_t>(
        whole - at, 0, static_cast<std::int64_t>(batch.room())));
    std::size_t const bytes = records * common::INDXREC::size;
    std::size_t got = 0;
    if (records == 0 || state.IDX.read_from(at, batch.next(), bytes, got).failed() || got < bytes
        || state.IDX.seek(at + static_cast<std::int64_t>(records)).failed())
        return 0;
    return records;
}

// A record read into a batch: one with a description needs no lookup.
template<typename Batch>
void keep_record(State& state, Batch& batch, unsigned char const* IDXR)
{
    if (tagmerge::index_image::DESC(IDXR) != common::empty_quoted_field) {
        batch.keep();
        return;
    }
    std::string_view const FILENAME = tagmerge::index_image::FILENAME(IDXR);
    if (state.lookups.made++ == 0)
        state.lookups.first_name_quoted = FILENAME.starts_with('"');
    batch.keep(state.search.key_of_image(IDXR));
}

// Reads index records into the batch until it is full, the index ends, or a failure
// is met (kept in pending). False when the index ended before any record.
bool gather(State& state, tagmerge::LookupBatch& batch)
{
    batch.clear();
    // Off a terminal the batch's records are read with one call where they can be.
    std::size_t const read_already = state.screen.is_terminal() ? 0 : read_at_once(state, batch);
    while (!batch.full()) {
        std::size_t const slot = batch.size();
        unsigned char* IDXR = batch.next();
        if (slot >= read_already) {
            bool at_end = true;
            if (!defer(state, state.IDX.at_end(at_end), site::index_at_end, slot) || at_end)
                break;
        }
        if (!next_counter(state, slot))
            break;
        if (slot >= read_already) {
            unsigned char const* read_ahead = nullptr;
            if (!defer(state, state.IDX.next_image(read_ahead), site::read_index, slot))
                break;
            if (read_ahead)
                std::memcpy(IDXR, read_ahead, common::INDXREC::size);
            else if (!defer(state, state.IDX.read(IDXR), site::read_index, slot))
                break;
        }
        if (!read_list_record_0(state, slot))
            break;
        keep_record(state, batch, IDXR);
    }
    state.index_records_read += static_cast<std::int64_t>(batch.size());
    return batch.size() > 0 || state.pending;
}

// The counter a record of the batch showed when it was read: the counter before the
// batch (IC_before) plus its place.
std::int16_t counter_of(std::int16_t IC_before, std::size_t slot)
{
    return static_cast<std::int16_t>(IC_before + static_cast<int>(slot) + 1); // tagmerg8: wraps
}

bool is_empty_category(std::string_view CAT)
{
    return CAT.empty() || CAT == common::empty_quoted_field;
}

// A record of the batch was found: its description, as the mode says, is kept to be
// given as the record is written (merge_found), or given now when there is no room.
void found(
    State& state, tagmerge::LookupBatch& batch, std::uint32_t slot, unsigned char const* found, std::int64_t record)
{
    ++state.lookups.found;
    batch.note_found_record(record);
    if (state.P == 'C') {
        batch.found_here(slot);
        return;
    }
    std::string_view const DESC = tagmerge::index_image::list_DESC(found);
    if (!batch.found(slot, DESC)) {
        tagmerge::index_image::give_DESC(batch.record(slot), DESC);
        batch.found_here(slot);
    }
}

// Gives a found record the description kept for it, if any, and the category, as the
// mode says; true when its category is cut.
bool give_found(State& state, unsigned char* IDXR, std::optional<std::string_view> DESC)
{
    if (DESC)
        tagmerge::index_image::give_DESC(IDXR, *DESC);
    if (state.P != 'D' && is_empty_category(tagmerge::index_image::CAT(IDXR))) {
        tagmerge::index_image::give_CAT(IDXR, state.CATR.view());
        return state.category_is_cut;
    }
    return false;
}

// Searches every record of the batch that has no description where every probe is
// kept: in the order of the batch, in memory, and the records found are then read in
// the order of their places in the list, with no sort of the names (goal: the shuffled
// order within 1.25x the name order, tagmerge rows of bench/tagmerge_bench.sh). False,
// with nothing done, when a probe is not kept after all.
bool look_up_kept(State& state, tagmerge::LookupBatch& batch, std::int16_t IC_before, std::int64_t first,
    std::int64_t records, std::size_t end)
{
    std::vector<std::uint64_t>& found_places = batch.found_places();
    found_places.clear();
    std::optional<Pending> failed;
    for (auto const& lookup : batch.lookups()) {
        if (lookup.slot >= end)
            break;
        auto const placed = state.search.search_kept(first, records, lookup.key);
        if (!placed)
            return false;
        if (placed->status.failed()) {
            failed = Pending { placed->status, placed->site, counter_of(IC_before, lookup.slot), lookup.slot };
            break;
        }
        if (placed->record >= 0)
            found_places.push_back((static_cast<std::uint64_t>(placed->record) << 32) | lookup.slot);
    }
    if (failed)
        state.pending = failed;
    if (!std::is_sorted(found_places.begin(), found_places.end())) {
        std::sort(found_places.begin(), found_places.end());
        batch.grow();
    }
    if (!found_places.empty())
        state.search.expect_reads(found_places.size(), (found_places.back() >> 32) - (found_places.front() >> 32) + 1);
    for (std::uint64_t const place : found_places) {
        auto const slot = static_cast<std::uint32_t>(place);
        if (state.pending && slot >= state.pending->slot)
            continue;
        unsigned char const* image = nullptr;
        if (common::Status read = state.search.found_image(state.BBS, static_cast<std::int64_t>(place >> 32), image);
            read.failed()) {
            state.pending = Pending { read, &site::read_probe, counter_of(IC_before, slot), slot };
            continue;
        }
        found(state, batch, slot, image, static_cast<std::int64_t>(place >> 32));
    }
    return true;
}

// Searches the list for every record of the batch that has no description, in the
// order of their names. A search that fails is kept in pending when its record comes
// before any failure met so far; records after that need no search.
void look_up(State& state, tagmerge::LookupBatch& batch, std::int16_t IC_before)
{
    std::int64_t const first = state.list_starts_with_category ? 1 : 0;
    std::size_t const end = state.pending ? state.pending->slot : batch.size();
    auto const records = static_cast<std::int64_t>(state.BBS.size_in_bytes() / common::BBSREC::size);
    if (state.search.keeps_every_probe(first, records) && look_up_kept(state, batch, IC_before, first, records, end))
        return;
    std::size_t failed_at = end;
    auto const& lookups = batch.lookups_in_name_order();
    if (!lookups.empty())
        state.search.expect_searches(lookups.size(), first, records, lookups.front().key, lookups.back().key);
    for (auto const& lookup : lookups) {
        if (lookup.slot >= failed_at)
            continue;
        tagmerge::SearchOutcome outcome = state.search.search(state.BBS, first, lookup.key);
        if (outcome.failed()) {
            failed_at = lookup.slot;
            state.pending = Pending { outcome.status, outcome.site, counter_of(IC_before, lookup.slot), lookup.slot };
            continue;
        }
        if (outcome.found)
            found(state, batch, lookup.slot, outcome.found, outcome.record);
    }
}

// Writes the records of the batch before any failure met, in index order.
void write_batch(State& state, tagmerge::LookupBatch& batch, std::int64_t first_record)
{
    std::size_t const end = state.pending ? state.pending->slot : batch.size();
    for (std::size_t slot = 0; slot < end; ++slot) {
        if (batch.was_found(slot) && give_found(state, batch.record(slot), batch.kept_description(slot))
            && state.cut_categories++ == 0)
            state.first_cut_category = first_record + static_cast<std::int64_t>(slot);
        check_output(state, state.OUT.write(batch.record(slot)));
    }
}

// Reads index records into the scan batch until it is full, the index ends, or a
// failure is met (kept in pending), keeping the keys of their names alone. They are
// read in blocks with one call a block; from a call that fails on, one by one, so that a
// bad place is met at its record. False when the index ended before any record.
bool gather_keys(State& state, ScanBatch& batch, common::IoBlock& block)
{
    std::int64_t const at = state.index_records_read;
    auto const whole = static_cast<std::int64_t>(state.IDX.size_in_bytes() / common::INDXREC::size);
    std::size_t in_block = 0;
    std::size_t taken = 0; // of the block
    bool one_by_one = false;
    while (!batch.full()) {
        std::size_t const slot = batch.size();
        std::int64_t const record = at + static_cast<std::int64_t>(slot);
        if (!one_by_one && taken == in_block) {
            auto const records = static_cast<std::size_t>(std::clamp<std::int64_t>(
                whole - record, 0, static_cast<std::int64_t>(std::min(index_block_records, batch.room()))));
            std::size_t const bytes = records * common::INDXREC::size;
            std::size_t got = 0;
            in_block = taken = 0;
            one_by_one = records == 0 || state.IDX.read_from(record, block.data(), bytes, got).failed()
                || got < bytes || state.IDX.seek(record + static_cast<std::int64_t>(records)).failed();
            if (!one_by_one)
                in_block = records;
        }
        unsigned char const* IDXR = block.data() + taken * common::INDXREC::size;
        if (one_by_one) {
            bool at_end = true;
            if (!defer(state, state.IDX.at_end(at_end), site::index_at_end, slot) || at_end)
                break;
        }
        if (!next_counter(state, slot))
            break;
        if (one_by_one) {
            unsigned char const* read_ahead = nullptr;
            if (!defer(state, state.IDX.next_image(read_ahead), site::read_index, slot))
                break;
            if (read_ahead)
                IDXR = read_ahead;
            else if (!defer(state, state.IDX.read(block.data()), site::read_index, slot))
                break;
            else
                IDXR = block.data();
        } else {
            ++taken;
        }
        if (!read_list_record_0(state, slot))
            break;
        keep_record(state, batch, IDXR);
    }
    state.index_records_read += static_cast<std::int64_t>(batch.size());
    return batch.size() > 0 || state.pending;
}

// A lookup of a scan batch found list record number record: its description is kept to
// be given as the index record is written, or its place where there is no room.
void found_by_scan(
    State& state, ScanBatch& batch, std::uint32_t slot, unsigned char const* found, std::int64_t record)
{
    ++state.lookups.found;
    if (state.P == 'C')
        batch.found_without_description(slot);
    else if (!batch.found(slot, tagmerge::index_image::list_DESC(found)))
        batch.found_at(slot, record);
}

// Looks up every record of the scan batch that has no description with one scan of the
// list, in the order of their names. A halving that fails is kept in pending when its
// record comes before any failure met so far. Where the scan stops (a read fails, or the
// list is no longer the one the pass read in name order), the lookups are made again by
// searches in the order of the batch, which meet a failure where a search of each
// record in turn meets it.
void look_up_by_scan(State& state, ScanBatch& batch, tagmerge::ListScan& scan, std::int16_t IC_before)
{
    std::int64_t const first = state.list_starts_with_category ? 1 : 0;
    std::optional<Pending> const gathering_failure = state.pending;
    std::uint64_t const found_before = state.lookups.found;
    std::size_t failed_at = state.pending ? state.pending->slot : batch.size();
    std::int64_t records = 0;
    if (state.BBS.count(records).ok() && records == state.order.records
        && records <= ScanBatch::largest_list_record) {
        batch.sort_by_name();
        tagmerge::ScanStop const stop = scan.look_up(state.BBS, state.search, first, records, batch.lookups(),
            [&](std::uint32_t slot, tagmerge::ListSearch::Placed const& placed, unsigned char const* found) {
                if (slot >= failed_at)
                    return;
                if (placed.status.failed()) {
                    failed_at = slot;
                    state.pending = Pending { placed.status, placed.site, counter_of(IC_before, slot), slot };
                } else if (placed.record >= 0) {
                    found_by_scan(state, batch, slot, found, placed.record);
                }
            });
        if (!stop.stopped())
            return;
        state.pending = gathering_failure;
        state.lookups.found = found_before;
        failed_at = state.pending ? state.pending->slot : batch.size();
        batch.forget_found();
        batch.sort_by_slot();
    }
    for (auto const& lookup : batch.lookups()) {
        std::uint32_t const slot = lookup.slot();
        if (slot >= failed_at)
            break;
        tagmerge::SearchOutcome outcome = state.search.search(state.BBS, first, lookup.key());
        if (outcome.failed()) {
            state.pending = Pending { outcome.status, outcome.site, counter_of(IC_before, slot), slot };
            break;
        }
        if (outcome.found)
            found_by_scan(state, batch, slot, outcome.found, outcome.record);
    }
}

// Writes the records of the scan batch before any failure met, in index order, each
// read again from the index and given what its lookup found. They are read in blocks
// with one call a block; where a call fails, the record by itself, so that a bad place
// is met at its record.
void write_scanned(State& state, ScanBatch& batch, common::IoBlock& block, std::int64_t first_record,
    std::int16_t IC_before)
{
    std::size_t const end = state.pending ? state.pending->slot : batch.size();
    std::size_t block_start = 0;
    std::size_t in_block = 0;
    for (std::size_t slot = 0; slot < end; ++slot) {
        std::int64_t const record = first_record + static_cast<std::int64_t>(slot);
        if (slot == block_start + in_block) {
            block_start = slot;
            std::size_t const records = std::min(index_block_records, end - slot);
            std::size_t got = 0;
            in_block = state.IDX.read_from(record, block.data(), records * common::INDXREC::size, got).failed()
                ? 0
                : std::min(records, got / common::INDXREC::size);
            if (in_block == 0) {
                common::Status read = state.IDX.read_from(record, block.data(), common::INDXREC::size, got);
                if (read.ok() && got < common::INDXREC::size)
                    read = common::failure(common::error::disk_read);
                if (read.failed()) {
                    state.pending = Pending { read, &site::read_index, counter_of(IC_before, slot), slot };
                    return;
                }
                in_block = 1;
            }
        }
        unsigned char* IDXR = block.data() + (slot - block_start) * common::INDXREC::size;
        if (slot + prefetch_distance < end)
            batch.prefetch(slot + prefetch_distance);
        ScanBatch::Found const found = batch.found_for(slot);
        if (found.found) {
            std::optional<std::string_view> DESC = found.DESC;
            if (found.list_record) {
                unsigned char const* image = nullptr;
                if (common::Status read = state.search.found_image(state.BBS, *found.list_record, image); read.failed()) {
                    state.pending = Pending { read, &site::read_probe, counter_of(IC_before, slot), slot };
                    return;
                }
                DESC = tagmerge::index_image::list_DESC(image);
            }
            if (give_found(state, IDXR, DESC) && state.cut_categories++ == 0)
                state.first_cut_category = record;
        }
        check_output(state, state.OUT.write(IDXR));
    }
}

// A batch's failure, once the records before it are written: the run ends there.
void end_at_pending(State& state)
{
    if (!state.pending)
        return;
    // On a terminal the counter stands as the failing record left it.
    state.IC = state.pending->IC;
    if (!state.screen.is_terminal())
        show_counter(state);
    fail(state, state.pending->status, *state.pending->where);
}

// Whether scans of the list would read less than searches for the rest of the index,
// judged by the batch just looked up. A batch's searches read about the stretch of the
// list its found records span; scans read the index again and, each scan batch, the
// stretch its names span. A batch of more records is taken to spread further in
// proportion, up to the whole list: an index in diskette order spreads over all of it
// at once, one whose volumes hold ranges of names slowly (bench/tagmerge_bench.sh, its
// shuffled and volume order: tagmerge 28.8 against 32.1 ms shuffled with scans, 23.3
// against 29.6 ms in volume order with searches). In whole numbers: a call of the
// library's ceil() maps pages of the maths library, which the peak memory counts.
bool scans_read_less(State const& state, tagmerge::LookupBatch const& batch)
{
    auto const list_records = static_cast<std::uint64_t>(state.order.records);
    auto const index_records = state.IDX.size_in_bytes() / common::INDXREC::size;
    auto const read_already = static_cast<std::uint64_t>(state.index_records_read);
    if (batch.size() == 0 || list_records == 0 || index_records <= read_already)
        return false;
    std::uint64_t const index_left = index_records - read_already;
    // The list bytes a batch of this many records spreads over.
    auto const spread = [&](std::uint64_t records) {
        std::uint64_t const spanned = static_cast<std::uint64_t>(batch.found_stretch()) * records / batch.size();
        return std::min(list_records, spanned) * common::BBSREC::size;
    };
    // A scan batch of the benchmark's descriptions: 12 or 24 bytes of key and place, 4 of
    // what it found, 12 of description.
    std::uint64_t const scan_batch = build.scan_batch_bytes / (sizeof(ScanBatch::Entry) + 16);
    std::uint64_t const search_batch = build.records_per_batch;
    auto const batches = [&](std::uint64_t size) { return (index_left + size - 1) / size; };
    std::uint64_t const searches = batches(search_batch) * spread(search_batch);
    std::uint64_t const scans = index_left * common::INDXREC::size + batches(scan_batch) * spread(scan_batch);
    return scans < searches;
}

// Whether the rest of the index is looked up by scans of the list: off a terminal, for
// an index whose names are out of order, in a list read through in name order whose
// every halving stays within the search's bounds, where they read less.
bool scans_serve(State const& state, tagmerge::LookupBatch const& batch)
{
    return !state.screen.is_terminal() && batch.met_disorder() && state.order.read_whole_in_order
        && (!build.stops_at_16_bit_limits || state.order.records - 1 <= largest_16_bit)
        && scans_read_less(state, batch);
}

// The rest of the index, in scan batches as large as their memory allows.
void merge_by_scans(State& state, tagmerge::LookupBatch& batch, std::int64_t first_record)
{
    std::size_t bytes_a_record = description_bytes_a_record(batch.description_bytes(), batch.size());
    // The batch in name order and the searches' knowledge give their memory up first, so
    // that the run's peak stays what it was.
    batch.release();
    state.search.release_knowledge();
    ScanBatch scan_batch(build.scan_batch_bytes);
    tagmerge::ListScan scan(scan_block_records);
    common::IoBlock block(index_block_records * common::INDXREC::size);
    for (;;) {
        std::int16_t const IC_before = state.IC;
        scan_batch.begin(scan_batch.capacity_for(bytes_a_record));
        bool const gathered = gather_keys(state, scan_batch, block);
        show_counter(state);
        if (!gathered)
            break;
        look_up_by_scan(state, scan_batch, scan, IC_before);
        write_scanned(state, scan_batch, block, first_record, IC_before);
        end_at_pending(state);
        first_record += static_cast<std::int64_t>(scan_batch.size());
        bytes_a_record = description_bytes_a_record(scan_batch.needed_description_bytes(), scan_batch.size());
    }
}

// The record loop: every index record read, merged and written, in batches.
void merge(State& state, tagmerge::LookupBatch& batch)
{
    std::int64_t first_record = 0;
    for (;;) {
        if (first_record > 0 && scans_serve(state, batch)) {
            merge_by_scans(state, batch, first_record);
            break;
        }
        std::int16_t const IC_before = state.IC;
        bool const gathered = gather(state, batch);
        if (!state.screen.is_terminal())
            show_counter(state);
        if (!gathered)
            break;
        look_up(state, batch, IC_before);
        write_batch(state, batch, first_record);
        end_at_pending(state);
        first_record += static_cast<std::int64_t>(batch.size());
    }
    check_output(state, state.OUT.flush());
    check_screen(state, state.screen.finish(), site::screen_end);
}

void close_files(State& state)
{
    check(state, state.OUT.close(), site::close_output);
    check(state, state.BBS.close(), site::close_list);
    check(state, state.IDX.close(), site::close_index);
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
    if (std::uint64_t fragment = state.BBS.size_in_bytes() % common::BBSREC::size; fragment > 0) {
        std::string const bytes = fragment == 1 ? " byte" : " bytes";
        std::string const are = fragment == 1 ? " is" : " are";
        common::tell_warning(tool,
            state.list_name + ": the file ends inside a record: the " + std::to_string(fragment) + bytes
                + (state.BBS.size_in_bytes() < common::BBSREC::size ? " of the file" : " after its last whole record")
                + are + " left out");
    }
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

}

int main(int argc, char** argv)
{
    common::ProgramHelp const help { build.program, usage_lines };
    common::answer_help_or_version(help, argc, argv); // before the screen is cleared
    platform::end_on_keyboard_break(); // Ctrl-C: status 255, no message.
    refuse_standard_output_onto_an_input(argc, argv);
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
    // Off a terminal records are handled in batches; the pass over the list reads into
    // the batch's memory before any record is.
    tagmerge::LookupBatch batch(state.screen.is_terminal() ? 1 : build.records_per_batch, found_description_bytes);
    open_inputs(state, argv[1], argv[2]);
    refuse_output_onto_an_input(state, argv[1], argv[2], argv[3]);
    // The list is read through for its order before the output is created, so that a
    // failure there leaves an existing output as it was. Every search halves the same
    // bounds, so the pass keeps the names of their probes as it meets them, and the
    // fingerprints of a list in name order: the searches then read no block of the
    // list for those.
    check(state,
        tagmerge::read_list_through(
            state.BBS, build.search, state.order, state.search.knowledge(), batch.scratch()),
        site::read_list_in_order);
    check(state, state.OUT.create(argv[3]), site::create_output);
    count_index(state);
    merge(state, batch);
    close_files(state);
    tell_warnings(state);
    return 0;
}

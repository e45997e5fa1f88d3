#pragma once
// Every place where the merger can fail, each declared once: the location the
// runtime-error line shows (SSSS:OOOO), what was being done, to which file, and the
// cause the line on standard error gives when it is the place's own rather than the
// host's. The table of locations in tagmerge.1 lists the same places, and a user who
// reports a location is told there what failed.
#include "common/cli/report.h"
#include "common/io/error_code.h"

#include <string_view>

namespace tagmerge {

// Which file a failure concerns, as the line on standard error names it.
enum class Concerns { screen, console, index, list, output };

// The cause a place gives for a failure of its own: the code it stops with, met with
// no host failure behind it (a count out of range, a record that is not whole).
struct OwnCause {
    common::ErrorCode code { 0 };
    std::string_view text;
};

struct FailureSite {
    common::Site where;
    std::string_view action; // "read", "write", "open", "create", "close"
    Concerns file;
    OwnCause own_cause {};
    // The cause is the reason the output was refused, which only the run knows.
    bool refused { false };
};

namespace site {
    using common::error::disk_read;
    using common::error::range;
    // 0001: the screen.
    constexpr FailureSite clear_screen { { 0x0001, 0x0001 }, "write", Concerns::screen };
    constexpr FailureSite banner { { 0x0001, 0x0005 }, "write", Concerns::screen };
    constexpr FailureSite mode_prompt { { 0x0001, 0x0006 }, "write", Concerns::screen };
    constexpr FailureSite mode_answer { { 0x0001, 0x0007 }, "read", Concerns::console };
    constexpr FailureSite processing_line { { 0x0001, 0x0008 }, "write", Concerns::screen };
    constexpr FailureSite current_record_line { { 0x0001, 0x0009 }, "write", Concerns::screen };
    constexpr FailureSite counter { { 0x0001, 0x000A }, "write", Concerns::screen };
    constexpr FailureSite screen_end { { 0x0001, 0x000B }, "write", Concerns::screen };
    // 0002: opening the files, reading the list through, counting the index.
    constexpr FailureSite open_index { { 0x0002, 0x0001 }, "open", Concerns::index };
    constexpr FailureSite open_list { { 0x0002, 0x0002 }, "open", Concerns::list };
    constexpr FailureSite output_is_an_input { { 0x0002, 0x0003 }, "create", Concerns::output, {}, true };
    constexpr FailureSite create_output { { 0x0002, 0x0004 }, "create", Concerns::output };
    constexpr FailureSite count_index { { 0x0002, 0x0005 }, "read", Concerns::index };
    constexpr FailureSite index_too_long { { 0x0002, 0x0006 }, "read", Concerns::index,
        { range, "it holds more than 32767 records" } };
    // Reported on standard error alone, before the screen is used.
    constexpr FailureSite standard_output_is_an_input { { 0x0002, 0x0007 }, "write", Concerns::screen };
    constexpr FailureSite read_list_in_order { { 0x0002, 0x0008 }, "read", Concerns::list };
    // 0003: the record loop.
    constexpr FailureSite index_at_end { { 0x0003, 0x0001 }, "read", Concerns::index };
    constexpr FailureSite counter_too_large { { 0x0003, 0x0002 }, "read", Concerns::index,
        { range, "it goes on past its 32767th record" } };
    constexpr FailureSite read_index { { 0x0003, 0x0003 }, "read", Concerns::index };
    constexpr FailureSite seek_list_record_0 { { 0x0003, 0x0004 }, "read", Concerns::list };
    constexpr FailureSite read_list_record_0 { { 0x0003, 0x0005 }, "read", Concerns::list,
        { disk_read, "it holds no whole record" } };
    constexpr FailureSite write_output { { 0x0003, 0x0006 }, "write", Concerns::output };
    constexpr FailureSite count_list_for_record_0 { { 0x0003, 0x0007 }, "read", Concerns::list };
    // 0004: the search. 0004:0003, seeking a probe, is gone: probes read blocks.
    constexpr FailureSite count_list { { 0x0004, 0x0001 }, "read", Concerns::list };
    constexpr FailureSite upper_bound_too_large { { 0x0004, 0x0002 }, "read", Concerns::list,
        { range, "it holds more records than the search reaches (32768)" } };
    constexpr FailureSite read_probe { { 0x0004, 0x0004 }, "read", Concerns::list };
    constexpr FailureSite lower_bound_too_large { { 0x0004, 0x0005 }, "read", Concerns::list,
        { range, "it holds more records than the search reaches (32768)" } };
    // 0005: closing.
    constexpr FailureSite close_output { { 0x0005, 0x0001 }, "write", Concerns::output };
    constexpr FailureSite close_list { { 0x0005, 0x0002 }, "close", Concerns::list };
    constexpr FailureSite close_index { { 0x0005, 0x0003 }, "close", Concerns::index };

    // Every place, in the order of the manual's table.
    constexpr FailureSite const* all[] = { &clear_screen, &banner, &mode_prompt, &mode_answer,
        &processing_line, &current_record_line, &counter, &screen_end, &open_index, &open_list,
        &output_is_an_input, &create_output, &count_index, &index_too_long, &standard_output_is_an_input,
        &read_list_in_order, &index_at_end, &counter_too_large, &read_index, &seek_list_record_0,
        &read_list_record_0, &write_output, &count_list_for_record_0, &count_list, &upper_bound_too_large,
        &read_probe, &lower_bound_too_large, &close_output, &close_list, &close_index };
}

// The cause a failure at a place is told with: the place's own, or the host's.
inline bool has_own_cause(FailureSite const& place, common::Status status)
{
    return !place.own_cause.text.empty() && status.code == place.own_cause.code && status.os_error == 0;
}

}

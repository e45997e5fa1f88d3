// listconv: tells which layout a file list is in and converts it with that layout's
// rules into list text, byte for byte what the layout's own converter writes; or, with
// --detect, says for each list which layout it is in and which program reads it.
#include "common/cli/output_refusal.h"
#include "common/cli/program_help.h"
#include "common/cli/report.h"
#include "common/cli/shown_name.h"
#include "common/frames/list_conversion.h"
#include "common/io/text_stream.h"
#include "lists/layout_conversion.h"
#include "lists/layout_detector.h"
#include "lists/list_reading.h"
#include "platform/keyboard_break.h"

#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view tool = "listconv";
constexpr std::array<std::string_view, 3> usage_lines {
    "LISTCONV version 1.0: file list converter for every list layout",
    "command syntax: LISTCONV [--layout pcboard|execnet|brentwood|files-bbs] <infile> <outfile>",
    "                LISTCONV --detect <file>...",
};
constexpr std::string_view choose = "choose one with --layout pcboard|execnet|brentwood|files-bbs";

std::string percent_of(lists::LayoutScore const& score)
{
    return std::string(lists::names_of(score.layout).key) + " " + std::to_string(score.percent) + "%";
}

std::string upper(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

// "files-bbs 97% (fbbsconv)", "ambiguous: pcboard 51%, files-bbs 49%", "no known layout".
std::string verdict_text(lists::Detection const& detection)
{
    switch (detection.verdict) {
    case lists::Verdict::recognised:
        return percent_of(detection.ranked[0]) + " (" + std::string(lists::names_of(detection.ranked[0].layout).reader)
            + ")";
    case lists::Verdict::ambiguous:
        return "ambiguous: " + percent_of(detection.ranked[0]) + ", " + percent_of(detection.ranked[1]);
    case lists::Verdict::unknown:
        break;
    }
    return "no known layout";
}

// One line a list; status 0 when every list was recognised. A list that cannot be read
// is told on standard error and the others are still told.
int detect(common::Reporter const& report, int argc, char** argv)
{
    bool every_one = true;
    // A line on standard output would land in a list still to be read.
    for (int word = 2; word < argc; ++word)
        common::refuse_standard_output_onto_input(report, { { argv[word] } });
    for (int word = 2; word < argc; ++word) {
        std::string shown = common::shown_input_name(argv[word]);
        common::TextInput list;
        lists::Detection detection;
        std::string_view action = "open";
        common::Status status = list.open(argv[word]);
        if (!status.failed()) {
            action = "read";
            status = lists::detect_layout(list, detection);
        }
        if (!status.failed()) {
            action = "close";
            status = list.close();
        }
        if (status.failed()) {
            common::write_failure_line(tool, action, shown, common::cause_text(status));
            every_one = false;
            continue;
        }
        every_one = every_one && detection.verdict == lists::Verdict::recognised;
        common::write_console_line(report, shown + ": " + verdict_text(detection));
    }
    return every_one ? 0 : 1;
}

// The layout of a list that is to be converted, or the run's refusal.
lists::Layout detected_layout(common::Reporter const& report, char const* input, std::string& console_line)
{
    std::string shown = common::shown_input_name(input);
    if (std::string_view(input).empty())
        report.fail("read", shown, std::string("its layout is told from the whole list before it is converted, which "
                                               "standard input cannot give twice; name a file, or ")
                + std::string(choose));
    common::TextInput list;
    report.check(list.open(input), "open", shown);
    lists::Detection detection;
    report.check(lists::detect_layout(list, detection), "read", shown);
    report.check(list.close(), "close", shown);
    lists::LayoutScore const& best = detection.ranked[0];
    if (detection.verdict == lists::Verdict::recognised && best.layout == lists::Layout::dir_listing)
        report.fail("convert", shown, "a directory listing: vollist reads it");
    if (detection.verdict == lists::Verdict::ambiguous)
        report.fail("convert", shown,
            "its layout is ambiguous: " + percent_of(best) + ", " + percent_of(detection.ranked[1]) + "; "
                + std::string(choose));
    if (detection.verdict == lists::Verdict::unknown)
        report.fail("convert", shown,
            std::string("no known layout")
                + (best.percent > 0 ? " (the best is " + percent_of(best) + ")" : std::string()) + "; "
                + std::string(choose));
    lists::LayoutNames const& names = lists::names_of(best.layout);
    console_line = "LISTCONV: " + std::string(names.title) + ", read as " + upper(names.reader)
        + " reads it: " + std::to_string(best.tally.lines_fit) + " of " + std::to_string(detection.lines)
        + " lines fit";
    return best.layout;
}

}

int main(int argc, char** argv)
{
    platform::end_on_keyboard_break();
    common::ProgramHelp help { tool, usage_lines };
    common::answer_help_or_version(help, argc, argv);
    common::Reporter report { tool };
    std::string_view first = argc > 1 ? argv[1] : "";
    if (first == "--detect") {
        if (argc < 3)
            common::end_with_usage(help);
        return detect(report, argc, argv);
    }

    std::optional<lists::Layout> layout;
    int files = 1;
    if (first == "--layout" && argc == 5) {
        layout = lists::layout_named(argv[2]);
        if (!layout || *layout == lists::Layout::dir_listing)
            report.fail(std::string("no list layout ") + argv[2] + "; " + std::string(choose));
        files = 3;
    } else if (argc != 3 || first == "--layout") {
        // "--layout NAME" without the files is no input and output named --layout and NAME.
        common::end_with_usage(help);
    }
    char const* input = argv[files];
    char const* output = argv[files + 1];

    // The layout is told before the run begins: nothing is read or written once standard
    // output turns out to be the input or the output.
    common::refuse_standard_output_onto_input(report, { { input }, { output, "output" } });
    std::string console_line;
    lists::LayoutCheck check = lists::LayoutCheck::other_layouts;
    if (layout) {
        lists::LayoutNames const& names = lists::names_of(*layout);
        console_line = "LISTCONV: " + std::string(names.title) + ", read as " + upper(names.reader)
            + " reads it, as --layout asks";
    } else {
        layout = detected_layout(report, input, console_line);
        check = lists::LayoutCheck::none;
    }
    std::array<std::string_view, 1> console_lines { console_line };
    common::ListConversion run { tool, console_lines, input, output };
    lists::convert_list(run, *layout, check);
    return 0;
}

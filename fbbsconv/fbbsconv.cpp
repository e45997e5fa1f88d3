// fbbsconv: turns a FILES.BBS file list (or WILDCAT.TXT, or the list of a shareware
// CD-ROM) into list text, one line per listed file: the quoted name field and the quoted
// description, its indented continuation lines joined on.
#include "common/frames/list_conversion.h"
#include "common/frames/list_entry.h"
#include "lists/files_bbs_layout.h"
#include "platform/keyboard_break.h"

#include <string_view>

namespace {

constexpr std::string_view banner_line = "FBBSCONV version 1.0: FILES.BBS file list converter";
constexpr std::string_view description_line = "converts a FILES.BBS list to delimited text";
constexpr std::string_view usage_line = "command syntax: FBBSCONV <infile> <outfile>";

// The entry whose output line is being written: its opening part is out, continuation
// text follows it, and the closing quote and line end come when the entry ends.
struct OpenEntry {
    bool open { false };
    bool description_empty { true };
};

void close_entry(common::ListConversion& run, OpenEntry& entry)
{
    if (entry.open)
        run.close_entry();
    entry.open = false;
}

void open_entry(common::ListConversion& run, OpenEntry& entry, lists::files_bbs::NameField const& name,
    std::string_view description)
{
    // The field is written whole, as the root piece of the shared entry opening.
    run.check_write(common::write_entry_opening(run.OUT, { name.text(), {}, {} }, description));
    entry.open = true;
    entry.description_empty = description.empty();
}

void continue_entry(common::ListConversion& run, OpenEntry& entry, std::string_view text)
{
    if (text.empty())
        return;
    run.check_write(entry.description_empty ? run.OUT.write_text(text)
                                            : run.OUT.write_pieces(std::string_view(" "), text));
    entry.description_empty = false;
}

}

int main(int argc, char** argv)
{
    platform::end_on_keyboard_break();
    common::ListConversion run { { "fbbsconv", banner_line, description_line, usage_line, false }, argc,
        argv };

    // Told in this order, after the lines longer than 255 bytes.
    std::size_t const headings = run.losses.kind("headings dropped");
    std::size_t const long_names = run.losses.kind("names longer than 8.3 kept whole");
    run.declare_long_output_lines();

    OpenEntry entry;
    while (!run.BBS.at_end()) {
        std::string_view line;
        run.read_line(line);
        lists::files_bbs::ListLine sorted = lists::files_bbs::classify(line);
        switch (sorted.kind) {
        case lists::files_bbs::LineKind::blank:
        case lists::files_bbs::LineKind::rule:
            close_entry(run, entry);
            break;
        case lists::files_bbs::LineKind::continuation:
            if (entry.open)
                continue_entry(run, entry, sorted.continuation);
            else
                run.losses.count(headings, run.line_number);
            break;
        case lists::files_bbs::LineKind::entry: {
            close_entry(run, entry);
            lists::files_bbs::EntryLine parts = lists::files_bbs::split_entry_line(line);
            lists::files_bbs::NameField name = lists::files_bbs::name_field_of(parts.name);
            if (!name.eight_three)
                run.losses.count(long_names, run.line_number);
            open_entry(run, entry, name, parts.description);
            break;
        }
        }
    }
    close_entry(run, entry);
    run.finish_closed();
    return 0;
}

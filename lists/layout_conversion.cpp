#include "lists/layout_conversion.h"

#include "common/cli/loss_report.h"
#include "common/frames/list_entry.h"
#include "lists/brentwood_layout.h"
#include "lists/execnet_layout.h"
#include "lists/files_bbs_layout.h"
#include "lists/pcboard_layout.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lists {

namespace {

    // The detector sees the first lines of every list, and the rest only of a list that
    // they show in another layout: the converters' own path stays within 1.5x cat (their
    // rows of `bash bench/run.sh`), and a list in another layout is told with the
    // counts of the whole list.
    constexpr std::uint64_t lines_watched = 1000;
    // A list of fewer lines than this, in no layout's form but its own, says too little
    // of its layout to be told it is in another.
    constexpr std::uint64_t fewest_lines_told = 8;

    class LayoutWatch {
    public:
        LayoutWatch(Layout own, LayoutCheck check)
            : m_own(own)
            , m_watching(check == LayoutCheck::other_layouts)
        {
        }

        void take(std::string_view line, std::uint64_t line_number)
        {
            if (!m_text_seen)
                m_text_seen = line.find_first_not_of(" \t") != std::string_view::npos;
            if (!m_watching)
                return;
            m_detector.take(line);
            if (line_number == lines_watched) {
                Detection so_far = m_detector.result();
                m_watching = so_far.verdict == Verdict::recognised && so_far.ranked[0].layout != m_own;
            }
        }

        // After the run's own losses: the list's layout, when it is another one, and a
        // list that gave no entry at all.
        void tell(common::ListConversion const& run, std::uint64_t entries) const
        {
            Detection detection = m_detector.result();
            if (m_watching && detection.verdict == Verdict::recognised && detection.ranked[0].layout != m_own
                && detection.lines >= fewest_lines_told) {
                LayoutScore const& other = detection.ranked[0];
                LayoutNames const& names = names_of(other.layout);
                std::string_view article = names.title.front() == 'e' ? "an " : "a ";
                common::tell_warning(run.tool,
                    run.input_name + ": this list looks like " + std::string(article) + std::string(names.title) + " ("
                        + std::string(names.reader) + " reads it): " + std::to_string(other.tally.entries_fit) + " of "
                        + std::to_string(other.tally.entries) + " entries fit that layout");
            }
            if (entries == 0 && m_text_seen)
                common::tell_warning(run.tool, run.input_name + ": no entries found");
        }

    private:
        LayoutDetector m_detector;
        Layout m_own;
        bool m_watching;
        bool m_text_seen { false }; // a line that holds more than blanks and TABs
    };

    // In a layout whose entry goes on over the lines after it: a line that does not go
    // on closes the open entry. FLG is 1 before the first accepted line, which has no
    // entry before it to close, and 0 after it. True when the line starts an output line.
    bool take_entry_line(common::ListConversion& run, int& FLG, bool goes_on)
    {
        if (!goes_on && FLG == 0)
            run.close_entry();
        bool starts_output_line = !goes_on || FLG == 1;
        FLG = 0;
        return starts_output_line;
    }

    // Text that goes on with the open entry; one that starts an output line has no entry
    // to go on with and is kept as text without a name.
    void write_entry_text(common::ListConversion& run, bool starts_output_line, std::size_t unnamed, std::string_view text)
    {
        if (starts_output_line)
            run.losses.count(unnamed, run.line_number);
        run.check_write(run.OUT.write_pieces(std::string_view(" "), text));
    }

    void convert_pcboard(common::ListConversion& run, LayoutWatch& watch)
    {
        std::size_t const unnamed = run.losses.kind("lines kept as text without a name");
        std::size_t const entry_like = run.losses.kind("entry-like lines dropped");
        std::uint64_t entries = 0;
        int FLG = 1; // the first accepted line has no entry before it to close
        while (!run.BBS.at_end()) {
            std::string_view line;
            run.read_line(line);
            watch.take(line, run.line_number);
            pcboard::ListLine sorted = pcboard::classify(line);
            if (sorted.kind == pcboard::LineKind::dropped) {
                // An entry led by a blank, a TAB, a control byte or a byte past "~" (an
                // execnet line, a CP437 letter) is lost with the line.
                if (!line.empty() && !pcboard::printable_first(line) && files_bbs::looks_like_entry(line))
                    run.losses.count(entry_like, run.line_number);
                continue;
            }
            bool starts_output_line = take_entry_line(run, FLG, sorted.joins_open_entry);
            if (sorted.kind == pcboard::LineKind::entry) {
                ++entries;
                run.check_write(common::write_entry_opening(run.OUT, sorted.name, sorted.text));
            } else {
                write_entry_text(run, starts_output_line, unnamed, sorted.text);
            }
        }
        run.finish();
        watch.tell(run, entries);
    }

    void convert_execnet(common::ListConversion& run, LayoutWatch& watch)
    {
        std::size_t const unnamed = run.losses.kind("lines kept as text without a name");
        run.declare_long_output_lines();
        std::size_t const name_in_column_1 = run.losses.kind("names starting in column 1 lost their first character");
        std::uint64_t entries = 0;
        int FLG = 1; // the first accepted line has no entry before it to close
        while (!run.BBS.at_end()) {
            std::string_view line;
            run.read_line(line);
            watch.take(line, run.line_number);
            execnet::ListLine sorted = execnet::classify(line);
            if (sorted.kind == execnet::LineKind::dropped)
                continue;
            bool starts_output_line = take_entry_line(run, FLG, sorted.continuation);
            if (sorted.kind == execnet::LineKind::entry) {
                ++entries;
                if (sorted.name_lost_first_character)
                    run.losses.count(name_in_column_1, run.line_number);
                run.check_write(common::write_entry_opening(run.OUT, sorted.name, sorted.text));
            } else {
                write_entry_text(run, starts_output_line, unnamed, sorted.text);
            }
        }
        run.finish();
        watch.tell(run, entries);
    }

    void convert_brentwood(common::ListConversion& run, LayoutWatch& watch)
    {
        std::size_t const last_character_lost = run.losses.kind("lines lost their last character");
        run.declare_long_output_lines();
        std::uint64_t entries = 0;
        int FLG = 0; // 1 while an entry is open on the output
        while (!run.BBS.at_end()) {
            std::string_view line;
            run.read_line(line);
            watch.take(line, run.line_number);
            brentwood::ListLine sorted = brentwood::classify(line);
            if (sorted.kind == brentwood::LineKind::dropped)
                continue;
            bool blank_led = sorted.kind == brentwood::LineKind::continuation;
            // Continuation text with no entry open to take it.
            if (blank_led && FLG == 0)
                continue;
            if (sorted.last_character_lost)
                run.losses.count(last_character_lost, run.line_number);
            if (blank_led) {
                run.check_write(run.OUT.write_text(sorted.text));
                continue;
            }
            if (FLG == 1) {
                run.close_entry();
                FLG = 0;
            }
            FLG = 1;
            ++entries;
            run.check_write(common::write_entry_opening(run.OUT, sorted.name, sorted.text));
        }
        run.finish();
        watch.tell(run, entries);
    }

    // The entry whose output line is being written: its opening part is out,
    // continuation text follows it, and the closing quote and line end come when the
    // entry ends.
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

    // The first lines of a FILES.BBS list, held until the list's columns are decided:
    // at most this many entry lines, or this many bytes, whichever comes first, so that
    // memory stays the same whatever the list's size.
    constexpr std::uint64_t entries_deciding = 500;
    constexpr std::size_t bytes_held = 1 << 20;

    struct HeldLines {
        std::string bytes;
        struct Held {
            std::size_t offset;
            std::size_t size;
            std::uint64_t number;
        };
        std::vector<Held> lines;
    };

    // A counter, size or date column is the list's when at least half of its entry
    // lines have such a word in that place.
    files_bbs::Columns columns_of(HeldLines const& held)
    {
        std::uint64_t entries = 0, counters = 0, sizes = 0, dates = 0;
        for (auto const& line : held.lines) {
            std::string_view text(held.bytes.data() + line.offset, line.size);
            if (files_bbs::classify(text).kind != files_bbs::LineKind::entry)
                continue;
            files_bbs::EntryLine parts = files_bbs::split_entry_line(text);
            ++entries;
            counters += parts.found.counter;
            sizes += parts.found.size;
            dates += parts.found.date;
        }
        return { 2 * counters >= entries, 2 * sizes >= entries, 2 * dates >= entries };
    }

    void convert_files_bbs(common::ListConversion& run, LayoutWatch& watch)
    {
        // Told in this order, after the lines longer than 255 bytes.
        std::size_t const headings = run.losses.kind("entry-like headings dropped");
        std::size_t const long_names = run.losses.kind("names longer than 8.3 kept whole");
        run.declare_long_output_lines();

        std::uint64_t entries = 0;
        OpenEntry entry;
        files_bbs::Columns columns;
        auto take = [&](std::string_view line, std::uint64_t number) {
            files_bbs::ListLine sorted = files_bbs::classify(line);
            switch (sorted.kind) {
            case files_bbs::LineKind::blank:
            case files_bbs::LineKind::rule:
                close_entry(run, entry);
                break;
            case files_bbs::LineKind::continuation:
                if (!entry.open) {
                    // Titles and paths are no loss; a heading that could be an entry is.
                    if (files_bbs::first_word_could_be_file_name(sorted.continuation))
                        run.losses.count(headings, number);
                } else if (!sorted.continuation.empty()) {
                    run.check_write(entry.description_empty
                            ? run.OUT.write_text(sorted.continuation)
                            : run.OUT.write_pieces(std::string_view(" "), sorted.continuation));
                    entry.description_empty = false;
                }
                break;
            case files_bbs::LineKind::entry: {
                close_entry(run, entry);
                files_bbs::EntryLine parts = files_bbs::split_entry_line(line, columns);
                files_bbs::NameField name = files_bbs::name_field_of(parts.name);
                if (!name.eight_three)
                    run.losses.count(long_names, number);
                // The field is written whole, as the root piece of the shared entry opening.
                run.check_write(common::write_entry_opening(run.OUT, { name.text(), {}, {} }, parts.description));
                entry.open = true;
                entry.description_empty = parts.description.empty();
                ++entries;
                break;
            }
            }
        };

        HeldLines held;
        std::uint64_t held_entries = 0;
        common::Status failure;
        while (!run.BBS.at_end() && held_entries < entries_deciding && held.bytes.size() < bytes_held) {
            std::string_view line;
            failure = run.read_line_or_failure(line);
            if (failure.failed())
                break;
            watch.take(line, run.line_number);
            held.lines.push_back({ held.bytes.size(), line.size(), run.line_number });
            held.bytes.append(line);
            held_entries += files_bbs::classify(line).kind == files_bbs::LineKind::entry;
        }
        columns = columns_of(held);
        for (auto const& line : held.lines)
            take(std::string_view(held.bytes.data() + line.offset, line.size), line.number);
        held = {};
        // The lines read before a failed read are written out before it is reported.
        if (failure.failed())
            run.report_read_failure(failure);

        while (!run.BBS.at_end()) {
            std::string_view line;
            run.read_line(line);
            watch.take(line, run.line_number);
            take(line, run.line_number);
        }
        close_entry(run, entry);
        run.finish_closed();
        watch.tell(run, entries);
    }

}

void convert_list(common::ListConversion& run, Layout layout, LayoutCheck check)
{
    LayoutWatch watch { layout, check };
    switch (layout) {
    case Layout::pcboard:
        convert_pcboard(run, watch);
        return;
    case Layout::execnet:
        convert_execnet(run, watch);
        return;
    case Layout::brentwood:
        convert_brentwood(run, watch);
        return;
    case Layout::files_bbs:
    case Layout::dir_listing:
        convert_files_bbs(run, watch);
        return;
    }
}

}

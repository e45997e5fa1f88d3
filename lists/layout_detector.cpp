#include "lists/layout_detector.h"

#include "common/formats/columns.h"
#include "common/formats/date_text.h"
#include "common/formats/text_ops.h"
#include "lists/brentwood_layout.h"
#include "lists/execnet_layout.h"
#include "lists/files_bbs_layout.h"
#include "lists/pcboard_layout.h"

#include <algorithm>
#include <cstring>

namespace lists {

namespace {

    using ColumnFacts = LayoutDetector::ColumnFacts;

    constexpr std::array<LayoutNames, layout_count> every_name { {
        { "pcboard", "PCBoard DIR list", "lstconv" },
        { "execnet", "execnet list", "netconv" },
        { "brentwood", "Brentwood list", "brentcnv" },
        { "files-bbs", "FILES.BBS list", "fbbsconv" },
        { "dir-listing", "directory listing", "vollist" },
    } };

    bool is_blank(char c) { return c == ' ' || c == '\t'; }

    // Eight bytes at a time, since continuation lines begin with some thirty blanks
    // (goal: listconv within 2.2x cat, its row of `bash bench/run.sh`).
    bool only_blanks(std::string_view text)
    {
        constexpr std::uint64_t eight_blanks = 0x2020202020202020;
        std::size_t at = 0;
        for (std::uint64_t eight; text.size() - at >= 8; at += 8) {
            std::memcpy(&eight, text.data() + at, 8);
            if (eight != eight_blanks)
                break;
        }
        return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(at), text.end(), is_blank);
    }

    // Some byte of the eight is the given one: the test for a zero byte, on the eight
    // with that byte taken out of each.
    bool holds_byte(std::uint64_t eight, char byte)
    {
        constexpr std::uint64_t ones = 0x0101010101010101;
        constexpr std::uint64_t highs = 0x8080808080808080;
        std::uint64_t const x = eight ^ (ones * static_cast<unsigned char>(byte));
        return ((x - ones) & ~x & highs) != 0;
    }

    // Columns first to last (from 1) of the line, as far as it reaches.
    std::string_view columns(std::string_view line, int first, int last)
    {
        return common::cut(line, first, last - first + 1);
    }

    // The words of the text, in order, to the function; false as soon as it says false.
    template<typename Test> bool every_word(std::string_view text, Test test)
    {
        std::size_t at = 0;
        while (at < text.size()) {
            while (at < text.size() && is_blank(text[at]))
                ++at;
            std::size_t end = at;
            while (end < text.size() && !is_blank(text[end]))
                ++end;
            if (end > at && !test(text.substr(at, end - at)))
                return false;
            at = end;
        }
        return true;
    }

    // From column first up to the description's column, nothing but a size and a date
    // (or <DIR>), and no word running into the description (fixed: the fixed columns of
    // the PCBoard layouts); and besides, the size ending in column size_end and the date
    // starting in column date_start (placed: as the layout places them). Found in one
    // pass over the columns, since every line of a list is looked at so (goal: listconv
    // within 2.2x cat, its row of `bash bench/run.sh`).
    ColumnFacts column_facts(std::string_view line, int first, int size_end, int date_start, int description_column)
    {
        ColumnFacts facts { false, false };
        if (common::column_byte(line, description_column - 1) > ' '
            || (common::column_byte(line, description_column) == ' '
                && !only_blanks(common::from_column(line, description_column))))
            return facts;
        std::string_view between = columns(line, first, description_column - 1);
        bool placed = true;
        std::size_t at = 0;
        while (at < between.size()) {
            while (at < between.size() && is_blank(between[at]))
                ++at;
            std::size_t end = at;
            while (end < between.size() && !is_blank(between[end]))
                ++end;
            if (end > at) {
                std::string_view word = between.substr(at, end - at);
                int word_start = first + static_cast<int>(at);
                int word_end = first + static_cast<int>(end) - 1;
                if (common::is_date(word))
                    placed = placed && word_start == date_start;
                else if (files_bbs::is_size_word(word))
                    placed = placed && word_end == size_end;
                else
                    return facts;
            }
            at = end;
        }
        return { true, placed };
    }


    ColumnFacts execnet_columns(std::string_view line)
    {
        constexpr int size_end = 22;
        return column_facts(line, 14, size_end, execnet::dash_column - 2, execnet::description_column);
    }

    // A date of two-digit parts starting in the column (from 1).
    bool date_in_column(std::string_view line, int column)
    {
        common::DateParts parts = common::date_parts_at(line, static_cast<std::size_t>(column - 1));
        return parts.first == 2 && parts.second == 2 && parts.year >= 2;
    }

    // The last column is a blank after text: the filler of the Brentwood layout.
    bool blank_filled(std::string_view line)
    {
        return line.size() > static_cast<std::size_t>(brentwood::description_column) && line.back() == ' '
            && !is_blank(line[line.size() - 2]);
    }

    // A line of a directory listing that is no entry: its volume, directory and summary
    // lines.
    bool listing_frame(std::string_view line)
    {
        // Every one begins with a blank, "Directory of" or "Total files".
        if (line[0] != ' ' && line[0] != 'D' && line[0] != 'T')
            return false;
        if (common::columns_hold(line, 1, " Volume in drive") || common::columns_hold(line, 1, " Volume Serial Number")
            || common::columns_hold(line, 1, " Directory of") || common::columns_hold(line, 1, "Directory of")
            || common::columns_hold(line, 1, "Total files listed"))
            return true;
        // A summary: blanks, a number, then "file(s)", "dir(s)" or "bytes". The blanks
        // are passed eight at a time, since every continuation line of the other layouts
        // comes here (goal: listconv within 2.2x cat, its row of `bash bench/run.sh`).
        std::size_t at = 0;
        constexpr std::uint64_t eight_blanks = 0x2020202020202020;
        for (std::uint64_t eight; line.size() - at >= 8; at += 8) {
            std::memcpy(&eight, line.data() + at, 8);
            if (eight != eight_blanks)
                break;
        }
        while (at < line.size() && line[at] == ' ')
            ++at;
        if (at == line.size())
            at = std::string_view::npos;
        if (at == 0 || at == std::string_view::npos || !common::is_digit(line[at]))
            return false;
        std::size_t end = line.find(' ', at);
        if (end == std::string_view::npos)
            return false;
        std::string_view rest = line.substr(line.find_first_not_of(' ', end) == std::string_view::npos ? line.size() : line.find_first_not_of(' ', end));
        return rest.starts_with("file(s)") || rest.starts_with("dir(s)") || rest.starts_with("bytes");
    }

    // A time of day as DIR writes it: "6:46p", "11:24a", "23:07".
    bool is_time_word(std::string_view word)
    {
        std::size_t hours = common::digits_at(word, 0);
        if (hours < 1 || hours > 2 || hours >= word.size() || word[hours] != ':')
            return false;
        std::size_t minutes = common::digits_at(word, hours + 1);
        std::size_t end = hours + 1 + minutes;
        if (minutes != 2)
            return false;
        if (end < word.size() && (word[end] == 'a' || word[end] == 'p' || word[end] == 'A' || word[end] == 'P'))
            ++end;
        return end == word.size();
    }

    enum class ListingPart { name, extension_or_size, size, date, time, done };

    // name [extension] size-or-<DIR> date [time]: an entry of DIR, in the columns of
    // any version of it.
    bool listing_entry(std::string_view line)
    {
        if (line.empty() || is_blank(line[0]))
            return false;
        // The name's rule alone turns away the lines of the other layouts, whose first
        // word runs past 8 bytes or holds a dot: it is looked at before the line is split
        // into words (goal: listconv within 2.2x cat, its row of `bash bench/run.sh`).
        constexpr std::size_t longest_name = 8;
        if (line.size() > longest_name) {
            std::uint64_t eight;
            std::memcpy(&eight, line.data(), longest_name);
            if (!holds_byte(eight, ' ') && !holds_byte(eight, '\t') && !is_blank(line[longest_name]))
                return false;
        }
        std::size_t name_end = 0;
        while (name_end < line.size() && name_end <= longest_name && !is_blank(line[name_end]))
            ++name_end;
        std::string_view name = line.substr(0, name_end);
        if (name.size() > longest_name || (name.find('.') != std::string_view::npos && name != "." && name != ".."))
            return false;
        ListingPart next = ListingPart::name;
        bool ok = every_word(line, [&](std::string_view word) {
            switch (next) {
            case ListingPart::name:
                next = (word.size() <= 8 && word.find('.') == std::string_view::npos) || word == "." || word == ".."
                    ? ListingPart::extension_or_size
                    : ListingPart::done;
                return next != ListingPart::done;
            case ListingPart::extension_or_size:
                if (word == "<DIR>" || files_bbs::is_size_word(word)) {
                    next = ListingPart::date;
                    return true;
                }
                next = ListingPart::size;
                return word.size() <= 3;
            case ListingPart::size:
                next = ListingPart::date;
                return word == "<DIR>" || files_bbs::is_size_word(word);
            case ListingPart::date:
                next = ListingPart::time;
                return common::is_date(word);
            case ListingPart::time:
                next = ListingPart::done;
                return is_time_word(word);
            case ListingPart::done:
                return false;
            }
            return false;
        });
        return ok && next == ListingPart::done;
    }


}

LayoutNames const& names_of(Layout layout) { return every_name[static_cast<std::size_t>(layout)]; }

std::optional<Layout> layout_named(std::string_view key)
{
    for (std::size_t at = 0; at < layout_count; ++at)
        if (every_name[at].key == key)
            return static_cast<Layout>(at);
    return std::nullopt;
}

LayoutScore const& Detection::score_of(Layout layout) const
{
    return *std::find_if(ranked.begin(), ranked.end(), [&](LayoutScore const& score) { return score.layout == layout; });
}

void LayoutDetector::take(std::string_view line)
{
    // Blank lines end a FILES.BBS entry; they count for no layout.
    if (only_blanks(line)) {
        m_readings[static_cast<std::size_t>(Layout::files_bbs)].entry_open = false;
        return;
    }
    // The PCBoard columns, which three layouts look at, are looked at once.
    constexpr int size_end = 21;
    ColumnFacts pcb = is_blank(line[0])
        ? ColumnFacts { false, false }
        : column_facts(line, 13, size_end, pcboard::date_column, pcboard::description_column);
    std::array<Outcome, layout_count> outcomes {
        take_pcboard(line, pcb, m_readings[0]),
        take_execnet(line, m_readings[1]),
        take_brentwood(line, pcb, m_readings[2]),
        take_files_bbs(line, pcb, m_readings[3]),
        take_dir_listing(line, m_readings[4]),
    };
    // A title, a path or a rule that no layout takes for an entry, in no layout's form,
    // tells nothing of the list's layout.
    if (std::none_of(outcomes.begin(), outcomes.end(), [](Outcome const& outcome) {
            return outcome.form || outcome.entry;
        }))
        return;
    ++m_lines;
    for (std::size_t at = 0; at < layout_count; ++at) {
        LayoutTally& tally = m_readings[at].tally;
        Outcome const& outcome = outcomes[at];
        tally.lines_fit += outcome.taken;
        tally.signs += outcome.form;
        tally.entries += outcome.entry;
        tally.entries_fit += outcome.entry && outcome.taken;
    }
}

LayoutDetector::Outcome LayoutDetector::take_pcboard(std::string_view line, ColumnFacts const& pcb, Reading& reading)
{
    pcboard::ListLine sorted = pcboard::classify(line);
    bool form = false;
    bool taken = false;
    bool entry = false;
    switch (sorted.kind) {
    case pcboard::LineKind::dropped:
        // Its own headings are taken as they should be; a blank-led line without "|" is
        // text dropped.
        taken = pcboard::printable_first(line);
        break;
    case pcboard::LineKind::entry: {
        entry = true;
        int P = common::find('.', line);
        bool dotted = P >= 1 && P <= pcboard::last_dot_column;
        int name_end = dotted ? P + 3 : pcboard::undotted_name_columns;
        // Nothing of the name past its extension, and the fixed columns as they should be.
        taken = only_blanks(columns(line, name_end + 1, 12)) && pcb.fixed;
        form = taken && !blank_filled(line) && pcb.placed;
        reading.entry_open = taken;
        break;
    }
    case pcboard::LineKind::text:
        // Text without a name is the layout's loss; a "|" line in its place its form,
        // and so is a name without an extension or a date in the layout's columns
        // (a "<DIR>" line).
        form = only_blanks(columns(line, 1, pcboard::bar_column - 1)) && sorted.joins_open_entry;
        taken = form && reading.entry_open;
        if (!form && !sorted.joins_open_entry && pcboard::printable_first(line)) {
            std::string_view name = columns(line, 1, 12);
            std::size_t name_end = std::min(name.find(' '), name.size());
            entry = true;
            form = only_blanks(name.substr(name_end)) && pcb.placed;
        }
        if (!taken)
            reading.entry_open = false;
        break;
    }
    return { taken, form, entry };
}

LayoutDetector::Outcome LayoutDetector::take_execnet(std::string_view line, Reading& reading)
{
    execnet::ListLine sorted = execnet::classify(line);
    bool form = false;
    bool taken = false;
    bool entry = false;
    switch (sorted.kind) {
    case execnet::LineKind::dropped:
        taken = execnet::separator(line);
        break;
    case execnet::LineKind::entry: {
        entry = true;
        int P = common::find('.', line);
        taken = line.front() == ' ' && only_blanks(columns(line, P + 4, 13))
            && execnet_columns(line).fixed;
        // The date whose dash netconv looks for is the layout's form; a size may stand
        // in any column before it, since netconv reads none of them.
        form = taken && date_in_column(line, execnet::dash_column - 2);
        reading.entry_open = taken;
        reading.entry_signed = form;
        break;
    }
    case execnet::LineKind::text:
        taken = sorted.continuation && reading.entry_open;
        form = taken && reading.entry_signed;
        if (!taken)
            reading.entry_open = false;
        break;
    }
    return { taken, form, entry };
}

LayoutDetector::Outcome LayoutDetector::take_brentwood(std::string_view line, ColumnFacts const& pcb, Reading& reading)
{
    brentwood::ListLine sorted = brentwood::classify(line);
    bool form = false;
    bool taken = false;
    bool entry = false;
    switch (sorted.kind) {
    case brentwood::LineKind::dropped:
        taken = line.front() != ' ';
        break;
    case brentwood::LineKind::continuation:
        form = only_blanks(columns(line, 2, brentwood::description_column - 1)) && blank_filled(line);
        taken = form && reading.entry_open;
        break;
    case brentwood::LineKind::entry: {
        entry = true;
        std::string_view name = columns(line, 1, brentwood::name_columns);
        std::size_t name_end = std::min(name.find(' '), name.size());
        files_bbs::NameField field = files_bbs::name_field_of(name.substr(0, name_end));
        taken = !sorted.last_character_lost && field.eight_three && only_blanks(name.substr(name_end))
            && pcb.fixed;
        form = taken && blank_filled(line) && pcb.placed;
        reading.entry_open = true;
        break;
    }
    }
    return { taken, form, entry };
}

LayoutDetector::Outcome LayoutDetector::take_files_bbs(std::string_view line, ColumnFacts const& pcb, Reading& reading)
{
    files_bbs::ListLine sorted = files_bbs::classify(line);
    bool form = false;
    bool taken = false;
    bool entry = false;
    switch (sorted.kind) {
    case files_bbs::LineKind::blank:
        reading.entry_open = false;
        break;
    case files_bbs::LineKind::rule:
        reading.entry_open = false;
        taken = true;
        break;
    case files_bbs::LineKind::continuation:
        // An entry of another layout read as a continuation or a heading is lost.
        taken = !files_bbs::looks_like_entry(sorted.continuation);
        form = taken && reading.entry_open && reading.entry_signed;
        break;
    case files_bbs::LineKind::entry: {
        entry = true;
        files_bbs::NameAndCounter parts = files_bbs::name_and_counter(line);
        // A first word that names no file is text the layout takes for an entry.
        taken = parts.name.find('.') != std::string_view::npos || parts.counter;
        // The layout's own form is free columns: a counter, or a line in no fixed
        // layout's columns.
        form = taken && (parts.counter || (!pcb.placed && !listing_entry(line)));
        reading.entry_open = true;
        reading.entry_signed = form;
        break;
    }
    }
    return { taken, form, entry };
}

LayoutDetector::Outcome LayoutDetector::take_dir_listing(std::string_view line, Reading& reading)
{
    (void)reading;
    bool entry = listing_entry(line);
    bool taken = entry || listing_frame(line);
    return { taken, taken, entry };
}

Detection LayoutDetector::result() const
{
    Detection detection { Verdict::unknown, {}, m_lines };
    // A line in the layout's own form counts twice, a line taken without loss once: a
    // layout whose rules read a list as well as another's, but that shows none of its
    // form, scores a third.
    std::uint64_t whole = 3 * m_lines;
    for (std::size_t at = 0; at < layout_count; ++at) {
        LayoutTally const& tally = m_readings[at].tally;
        unsigned percent = whole == 0 ? 0 : static_cast<unsigned>((tally.lines_fit + 2 * tally.signs) * 100 / whole);
        detection.ranked[at] = { static_cast<Layout>(at), percent, tally };
    }
    std::stable_sort(detection.ranked.begin(), detection.ranked.end(),
        [](LayoutScore const& a, LayoutScore const& b) { return a.percent > b.percent; });
    unsigned best = detection.ranked[0].percent;
    unsigned second = detection.ranked[1].percent;
    if (best >= pick_threshold && best >= second + pick_margin)
        detection.verdict = Verdict::recognised;
    else if (best >= ambiguous_floor)
        detection.verdict = Verdict::ambiguous;
    return detection;
}

}

#include "lists/layout_detector.h"

#include "common/formats/columns.h"
#include "common/formats/date_text.h"
#include "common/formats/text_ops.h"
#include "lists/brentwood_layout.h"
#include "lists/execnet_layout.h"
#include "lists/files_bbs_layout.h"
#include "lists/line_shape.h"
#include "lists/pcboard_layout.h"

#include <algorithm>
#include <bit>

namespace lists {

namespace {

    using Reading = LayoutDetector::Reading;

    // The fixed columns of a line (see column_facts).
    struct ColumnFacts {
        bool fixed;
        bool placed;
    };

    // What one layout makes of a line.
    struct Outcome {
        bool taken; // without loss
        bool form; // in the layout's own form
        bool entry; // read as an entry
    };

    constexpr std::array<LayoutNames, layout_count> every_name { {
        { "pcboard", "PCBoard DIR list", "lstconv" },
        { "execnet", "execnet list", "netconv" },
        { "brentwood", "Brentwood list", "brentcnv" },
        { "files-bbs", "FILES.BBS list", "fbbsconv" },
        { "dir-listing", "directory listing", "vollist" },
    } };

    bool is_blank(char c) { return c == ' ' || c == '\t'; }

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
    // starting in column date_start (placed: as the layout places them). The words are
    // found on the line's map of blanks and told by its digits; the columns are
    // constants of each layout, so that its masks are made as the program is compiled
    // (goal: listconv within 2.2x cat, its row of `bash bench/run.sh`).
    template<int first, int size_end, int date_start, int description_column>
    ColumnFacts column_facts(LineShape const& shape)
    {
        std::string_view line = shape.line;
        ColumnFacts facts { false, false };
        if (common::column_byte(line, description_column - 1) > ' '
            || (common::column_byte(line, description_column) == ' ' && !shape.blank_from(description_column)))
            return facts;
        std::uint64_t words = ~shape.blanks & shape.inside & LineShape::columns(first, description_column - 1);
        // The form of nearly every line first: perhaps a size of digits ending in column
        // size_end, then a date of two-digit parts from column date_start, told by masks
        // alone (goal: listconv within 2.2x cat, its row of `bash bench/run.sh`).
        constexpr std::uint64_t size_columns = LineShape::columns(first, size_end);
        constexpr std::uint64_t date_columns = LineShape::columns(date_start, date_start + 7);
        constexpr std::uint64_t two_digit_parts = 0b11011011;
        std::uint64_t const size_bits = words & size_columns;
        if ((words & ~size_columns) == date_columns
            && (size_bits == 0 || size_bits == (size_columns & (~std::uint64_t(0) << std::countr_zero(size_bits))))
            && (shape.digits & size_bits) == size_bits
            && (shape.digits & date_columns) >> (date_start - 1) == two_digit_parts
            && common::is_date_separator(line[date_start + 1]) && common::is_date_separator(line[date_start + 4]))
            return { true, true };
        bool placed = true;
        while (words != 0) {
            int start = std::countr_zero(words);
            int end = start + std::countr_one(words >> start); // before the map's end: the shift keeps a zero
            words &= ~std::uint64_t(0) << end;
            std::string_view word = line.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
            // The word's bits, and its digits from bit 0.
            std::uint64_t const word_bits = (~std::uint64_t(0) << start) ^ (~std::uint64_t(0) << end);
            std::uint64_t const digits = (shape.digits & word_bits) >> start;
            // A date and a size both begin with a digit, but for "<DIR>"; digits alone are
            // a size, and two digits, a separator, two digits, a separator and two digits
            // are a date, the form of nearly every list.
            if (digits == word_bits >> start)
                placed = placed && end == size_end;
            else if ((digits & 1) == 0 && word.front() != '<')
                return facts;
            else if ((digits == two_digit_parts && end - start == 8 && common::is_date_separator(word[2])
                         && common::is_date_separator(word[5]))
                || common::is_date(word))
                placed = placed && start + 1 == date_start;
            else if (files_bbs::is_size_word(word))
                placed = placed && end == size_end;
            else
                return facts;
        }
        return { true, placed };
    }

    ColumnFacts execnet_columns(LineShape const& shape)
    {
        constexpr int size_end = 22;
        return column_facts<14, size_end, execnet::dash_column - 2, execnet::description_column>(shape);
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
    bool listing_frame(LineShape const& shape)
    {
        std::string_view line = shape.line;
        // Every one begins with a blank, "Directory of" or "Total files", and the headings
        // after a blank with "V" or "D".
        if (line[0] == 'D')
            return common::columns_hold(line, 1, "Directory of");
        if (line[0] == 'T')
            return common::columns_hold(line, 1, "Total files listed");
        if (line[0] != ' ')
            return false;
        int second = common::column_byte(line, 2);
        if (second == 'V')
            return common::columns_hold(line, 1, " Volume in drive") || common::columns_hold(line, 1, " Volume Serial Number");
        if (second == 'D')
            return common::columns_hold(line, 1, " Directory of");
        // A summary: blanks, a number, then "file(s)", "dir(s)" or "bytes".
        std::size_t at = 0;
        if (std::uint64_t others = ~shape.spaces & shape.inside)
            at = static_cast<std::size_t>(std::countr_zero(others));
        else
            for (at = LineShape::mapped; at < line.size() && line[at] == ' ';)
                ++at;
        if (at >= line.size() || !common::is_digit(line[at]))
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

    // The words of a line whose name passed the rule: the rest of listing_entry, apart
    // so that the rule inlines.
    bool listing_words(std::string_view line)
    {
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

    // name [extension] size-or-<DIR> date [time]: an entry of DIR, in the columns of
    // any version of it. Inlined at both its calls, since most lines fail the name's
    // rule (goal: listconv within 2.2x cat, its row of `bash bench/run.sh`).
    [[gnu::always_inline]] inline bool listing_entry(LineShape const& shape)
    {
        std::string_view line = shape.line;
        if (line.empty() || is_blank(line[0]))
            return false;
        // The name's rule alone turns away the lines of the other layouts, whose first
        // word runs past 8 bytes or holds a dot: it is looked at on the map of blanks and
        // dots before the line is split into words.
        constexpr int longest_name = 8;
        std::uint64_t name_blanks = shape.blanks & LineShape::columns(1, longest_name + 1);
        if (line.size() > longest_name && name_blanks == 0)
            return false;
        int name_end = name_blanks != 0 ? std::countr_zero(name_blanks) : static_cast<int>(line.size());
        if ((shape.dots & LineShape::columns(1, name_end)) != 0) {
            std::string_view name = line.substr(0, static_cast<std::size_t>(name_end));
            if (name != "." && name != "..")
                return false;
        }
        return listing_words(line);
    }

    // An outcome as the index of its count (goal: listconv within 2.2x cat, its row of
    // `bash bench/run.sh`).
    constexpr std::size_t taken_bit = 1, form_bit = 2, entry_bit = 4;

    std::size_t code_of(Outcome const& outcome)
    {
        return static_cast<std::size_t>(outcome.taken) | static_cast<std::size_t>(outcome.form) << 1
            | static_cast<std::size_t>(outcome.entry) << 2;
    }

    LayoutTally tally_of(std::array<std::uint64_t, 8> const& outcomes)
    {
        LayoutTally tally;
        for (std::size_t code = 0; code < outcomes.size(); ++code) {
            tally.lines_fit += (code & taken_bit) != 0 ? outcomes[code] : 0;
            tally.signs += (code & form_bit) != 0 ? outcomes[code] : 0;
            tally.entries += (code & entry_bit) != 0 ? outcomes[code] : 0;
            tally.entries_fit += (code & (entry_bit | taken_bit)) == (entry_bit | taken_bit) ? outcomes[code] : 0;
        }
        return tally;
    }

    // The first word of a FILES.BBS entry line holds a dot; a counter follows it. Both
    // told on the map, but for a second word that opens with a bracket (goal: listconv
    // within 2.2x cat, its row of `bash bench/run.sh`).
    struct FirstWords {
        bool dotted;
        bool counter;
    };

    FirstWords first_words(LineShape const& shape)
    {
        std::string_view line = shape.line;
        std::uint64_t const ahead_of_map = ~std::uint64_t(0);
        std::uint64_t blanks = shape.blanks;
        std::size_t name_end = blanks != 0 ? static_cast<std::size_t>(std::countr_zero(blanks)) : line.size();
        std::uint64_t second = name_end < line.size() ? ~shape.blanks & shape.inside & (ahead_of_map << name_end) : 0;
        // A name running past the map, a second word past it or one that opens with a
        // bracket are read from the line itself.
        if (name_end > LineShape::mapped || (second == 0 && line.size() > LineShape::mapped)
            || (second != 0 && line[static_cast<std::size_t>(std::countr_zero(second))] == '[')) {
            files_bbs::NameAndCounter parts = files_bbs::name_and_counter(line);
            return { parts.name.find('.') != std::string_view::npos, parts.counter };
        }
        return { (shape.dots & LineShape::columns(1, static_cast<int>(name_end))) != 0, false };
    }

    // A continuation's text (after the blanks and TABs, and after one "|" or "+" and the
    // blanks after it) reads as an entry line of its own. Its first word holds no dot in
    // most lists, which the map tells before the text is split into words (goal:
    // listconv within 2.2x cat, its row of `bash bench/run.sh`).
    bool continuation_looks_like_entry(LineShape const& shape)
    {
        std::string_view line = shape.line;
        std::uint64_t const text = ~shape.blanks & shape.inside;
        if (text != 0) {
            auto start = static_cast<std::size_t>(std::countr_zero(text));
            if (line[start] == '|' || line[start] == '+') {
                std::uint64_t after = start + 1 < LineShape::mapped ? text & (~std::uint64_t(0) << (start + 1)) : 0;
                if (after == 0 && line.size() <= LineShape::mapped)
                    return false; // no text after the bar
                start = after != 0 ? static_cast<std::size_t>(std::countr_zero(after)) : LineShape::mapped;
            }
            if (start < LineShape::mapped && static_cast<unsigned char>(line[start]) > ' ') {
                std::uint64_t ahead = shape.blanks & (~std::uint64_t(0) << start);
                std::size_t end = ahead != 0 ? static_cast<std::size_t>(std::countr_zero(ahead)) : line.size();
                if (end <= LineShape::mapped
                    && (shape.dots & LineShape::columns(static_cast<int>(start) + 1, static_cast<int>(end))) == 0)
                    return false;
            }
        }
        return files_bbs::looks_like_entry(files_bbs::classify(line).continuation);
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

namespace {

    Outcome take_pcboard(LineShape const& shape, ColumnFacts const& pcb, Reading& reading)
    {
        std::string_view line = shape.line;
        bool joins = common::column_byte(line, pcboard::bar_column) == '|';
        int P = shape.first_dot_column();
        bool form = false;
        bool taken = false;
        bool entry = false;
        switch (pcboard::kind_of(line, P, joins)) {
        case pcboard::LineKind::dropped:
            // Its own headings are taken as they should be; a blank-led line without "|" is
            // text dropped.
            taken = pcboard::printable_first(line);
            break;
        case pcboard::LineKind::entry: {
            entry = true;
            bool dotted = P >= 1 && P <= pcboard::last_dot_column;
            int name_end = dotted ? P + 3 : pcboard::undotted_name_columns;
            // Nothing of the name past its extension, and the fixed columns as they should be.
            taken = shape.blank_in(name_end + 1, 12) && pcb.fixed;
            form = taken && !blank_filled(line) && pcb.placed;
            reading.entry_open = taken;
            break;
        }
        case pcboard::LineKind::text:
            // Text without a name is the layout's loss; a "|" line in its place its form,
            // and so is a name without an extension or a date in the layout's columns
            // (a "<DIR>" line).
            form = shape.blank_in(1, pcboard::bar_column - 1) && joins;
            taken = form && reading.entry_open;
            if (!form && !joins && pcboard::printable_first(line)) {
                std::uint64_t name_spaces = shape.spaces & LineShape::columns(1, 12);
                int name_end = name_spaces != 0 ? std::countr_zero(name_spaces) : 12;
                entry = true;
                form = shape.blank_in(name_end + 1, 12) && pcb.placed;
            }
            if (!taken)
                reading.entry_open = false;
            break;
        }
        return { taken, form, entry };
    }

    Outcome take_execnet(LineShape const& shape, Reading& reading)
    {
        std::string_view line = shape.line;
        std::uint64_t const indent = LineShape::columns(1, execnet::continuation_indent);
        bool continuation = (shape.spaces & indent) == indent;
        int P = shape.first_dot_column();
        bool form = false;
        bool taken = false;
        bool entry = false;
        switch (execnet::kind_of(line, P, continuation)) {
        case execnet::LineKind::dropped:
            taken = execnet::separator(line);
            break;
        case execnet::LineKind::entry: {
            entry = true;
            taken = line.front() == ' ' && shape.blank_in(P + 4, 13) && execnet_columns(shape).fixed;
            // The date whose dash netconv looks for is the layout's form; a size may stand
            // in any column before it, since netconv reads none of them.
            form = taken && date_in_column(line, execnet::dash_column - 2);
            reading.entry_open = taken;
            reading.entry_signed = form;
            break;
        }
        case execnet::LineKind::text:
            taken = continuation && reading.entry_open;
            form = taken && reading.entry_signed;
            if (!taken)
                reading.entry_open = false;
            break;
        }
        return { taken, form, entry };
    }

    Outcome take_brentwood(LineShape const& shape, ColumnFacts const& pcb, Reading& reading)
    {
        std::string_view line = shape.line;
        bool form = false;
        bool taken = false;
        bool entry = false;
        if (brentwood::dropped(line)) {
            taken = line.front() != ' ';
        } else if (line.front() == ' ') {
            // A continuation.
            form = shape.blank_in(2, brentwood::description_column - 1) && blank_filled(line);
            taken = form && reading.entry_open;
        } else {
            entry = true;
            bool last_character_lost = line.size() >= brentwood::description_column && line.back() != ' ';
            if (!last_character_lost && pcb.fixed) {
                // The name: up to the first blank of the name columns, 8.3 by its last dot,
                // and nothing but blanks after it.
                std::uint64_t name_spaces = shape.spaces & LineShape::columns(1, brentwood::name_columns);
                int name_end = name_spaces != 0 ? std::countr_zero(name_spaces)
                                                : std::min(static_cast<int>(line.size()), brentwood::name_columns);
                std::uint64_t name_dots = shape.dots & LineShape::columns(1, name_end);
                int root = name_dots != 0 ? 63 - std::countl_zero(name_dots) : name_end;
                int extension = name_dots != 0 ? name_end - root - 1 : 0;
                bool eight_three = root >= 1 && root <= 8 && extension <= 3;
                taken = eight_three && shape.blank_in(name_end + 1, brentwood::name_columns);
            }
            form = taken && blank_filled(line) && pcb.placed;
            reading.entry_open = true;
        }
        return { taken, form, entry };
    }

    Outcome take_files_bbs(LineShape const& shape, ColumnFacts const& pcb, Reading& reading)
    {
        // A line led by a blank or a TAB is a continuation (a line of blanks alone never
        // comes here), and one led by a rule's character may be a rule; any other is an
        // entry line.
        std::string_view line = shape.line;
        files_bbs::LineKind kind = is_blank(line[0]) ? files_bbs::LineKind::continuation
            : files_bbs::may_open_rule(line[0])      ? files_bbs::classify(line).kind
                                                     : files_bbs::LineKind::entry;
        bool form = false;
        bool taken = false;
        bool entry = false;
        switch (kind) {
        case files_bbs::LineKind::blank:
            reading.entry_open = false;
            break;
        case files_bbs::LineKind::rule:
            reading.entry_open = false;
            taken = true;
            break;
        case files_bbs::LineKind::continuation:
            // An entry of another layout read as a continuation or a heading is lost.
            taken = !continuation_looks_like_entry(shape);
            form = taken && reading.entry_open && reading.entry_signed;
            break;
        case files_bbs::LineKind::entry: {
            entry = true;
            FirstWords words = first_words(shape);
            // A first word that names no file is text the layout takes for an entry.
            taken = words.dotted || words.counter;
            // The layout's own form is free columns: a counter, or a line in no fixed
            // layout's columns.
            form = taken && (words.counter || (!pcb.placed && !listing_entry(shape)));
            reading.entry_open = true;
            reading.entry_signed = form;
            break;
        }
        }
        return { taken, form, entry };
    }

    Outcome take_dir_listing(LineShape const& shape)
    {
        bool entry = listing_entry(shape);
        bool taken = entry || listing_frame(shape);
        return { taken, taken, entry };
    }

}

void LayoutDetector::take(std::string_view line)
{
    // The line's map, which every layout's rules ask, is made once for all five.
    LineShape const shape = shape_of(line);
    // Blank lines end a FILES.BBS entry; they count for no layout.
    if (shape.only_blanks()) {
        m_readings[static_cast<std::size_t>(Layout::files_bbs)].entry_open = false;
        return;
    }
    // The PCBoard columns, which three layouts look at, are looked at once.
    constexpr int size_end = 21;
    ColumnFacts pcb = is_blank(line[0])
        ? ColumnFacts { false, false }
        : column_facts<13, size_end, pcboard::date_column, pcboard::description_column>(shape);
    std::array<std::size_t, layout_count> const codes {
        code_of(take_pcboard(shape, pcb, m_readings[0])),
        code_of(take_execnet(shape, m_readings[1])),
        code_of(take_brentwood(shape, pcb, m_readings[2])),
        code_of(take_files_bbs(shape, pcb, m_readings[3])),
        code_of(take_dir_listing(shape)),
    };
    // A title, a path or a rule that no layout takes for an entry, in no layout's form,
    // tells nothing of the list's layout.
    if (((codes[0] | codes[1] | codes[2] | codes[3] | codes[4]) & (form_bit | entry_bit)) == 0)
        return;
    ++m_lines;
    // Written out, as the loop was not unrolled (goal: listconv within 2.2x cat).
    static_assert(layout_count == 5);
    ++m_readings[0].outcomes[codes[0]];
    ++m_readings[1].outcomes[codes[1]];
    ++m_readings[2].outcomes[codes[2]];
    ++m_readings[3].outcomes[codes[3]];
    ++m_readings[4].outcomes[codes[4]];
}

Detection LayoutDetector::result() const
{
    Detection detection { Verdict::unknown, {}, m_lines };
    // A line in the layout's own form counts twice, a line taken without loss once: a
    // layout whose rules read a list as well as another's, but that shows none of its
    // form, scores a third.
    std::uint64_t whole = 3 * m_lines;
    for (std::size_t at = 0; at < layout_count; ++at) {
        LayoutTally const tally = tally_of(m_readings[at].outcomes);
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

/*
 * Feeds the lines of a list, one at a time, either to a detector that scores layouts or to a
 * reader that builds entries. An entry can run over several lines, so the reader holds one open
 * entry and hands it to the callback only when a later line or the end of the list closes it.
 * Lines must therefore come in list order, and the last entry appears only once finish is called.
 * Read failures are returned as a status, after whatever was gathered before them has been passed
 * on.
 */
#include "lists/list_reading.h"

#include "common/formats/fixed_string.h"
#include "common/io/text_stream.h"
#include "lists/brentwood_layout.h"
#include "lists/dir_listing_layout.h"
#include "lists/execnet_layout.h"
#include "lists/files_bbs_layout.h"
#include "lists/pcboard_layout.h"

#include <utility>

namespace lists {

namespace {

    // Every line of the open list to the function, with its number from 1.
    template<typename Take> common::Status lines_of(common::TextInput& input, Take take)
    {
        common::Line spill;
        std::uint64_t number = 0;
        while (!input.at_end()) {
            std::string_view line;
            if (common::Status read = input.read_line(line, spill); read.failed())
                return read;
            // Counted before the call, so the first line is number 1; a line whose read fails is
            // never passed on.
            take(line, ++number);
        }
        return common::success();
    }

    // Every line of the file to the function, with its number from 1.
    template<typename Take> common::Status each_line(std::string const& name, Take take)
    {
        common::TextInput input;
        if (common::Status opened = input.open(name); opened.failed())
            return opened;
        // A failed read returns at once with its own status; the status of close is reported only
        // when every line was read.
        if (common::Status read = lines_of(input, take); read.failed())
            return read;
        return input.close();
    }

}

common::Status detect_file(std::string const& name, Detection& detection)
{
    LayoutDetector detector;
    common::Status status = each_line(name, [&](std::string_view line, std::uint64_t) { detector.take(line); });
    // Filled in even when reading failed, from the lines taken until then, so the status must be
    // checked before the verdict is used.
    detection = detector.result();
    return status;
}

common::Status detect_layout(common::TextInput& list, Detection& detection)
{
    LayoutDetector detector;
    common::Status status = lines_of(list, [&](std::string_view line, std::uint64_t) { detector.take(line); });
    detection = detector.result();
    return status;
}

common::Status read_entries(
    std::string const& name, Layout layout, std::function<void(ListEntry const&)> const& take)
{
    EntryReader reader { layout, take };
    common::Status status
        = each_line(name, [&](std::string_view line, std::uint64_t number) { reader.take_line(line, number); });
    // Runs after a failed read too: the entry still open is delivered, perhaps without its later
    // continuations.
    reader.finish();
    return status;
}

EntryReader::EntryReader(Layout layout, std::function<void(ListEntry const&)> take)
    : m_layout(layout)
    , m_take(std::move(take))
{
}

void EntryReader::close()
{
    // The callback gets a reference to the member that the next entry overwrites, so it must copy
    // what it wants to keep.
    if (m_open)
        m_take(m_entry);
    // Clearing the flag keeps a second close, such as finish after a blank line, from delivering
    // the same entry twice.
    m_open = false;
}

void EntryReader::open(std::uint64_t line_number, std::string name_field, std::string_view description)
{
    // The previous entry has to go out before its fields are replaced below.
    close();
    m_entry = { line_number, std::move(name_field), std::string(description) };
    m_open = true;
}

void EntryReader::take_line(std::string_view line, std::uint64_t line_number)
{
    switch (m_layout) {
    case Layout::pcboard: {
        pcboard::ListLine sorted = pcboard::classify(line);
        // A dropped line leaves the open entry as it is, so a continuation after a heading still
        // joins the entry before it.
        if (sorted.kind == pcboard::LineKind::dropped)
            return;
        if (sorted.kind == pcboard::LineKind::entry) {
            // An entry line with "|" in column 32 joins the open output line: a second
            // entry all the same.
            open(line_number, sorted.name.text(), sorted.text);
        } else if (sorted.joins_open_entry && m_open) {
            m_entry.description.append(" ").append(sorted.text);
        } else {
            close(); // text without a name
        }
        return;
    }
    case Layout::execnet: {
        execnet::ListLine sorted = execnet::classify(line);
        if (sorted.kind == execnet::LineKind::dropped)
            return;
        if (sorted.kind == execnet::LineKind::entry)
            open(line_number, sorted.name.text(), sorted.text);
        else if (sorted.continuation && m_open)
            m_entry.description.append(" ").append(sorted.text);
        else
            close();
        return;
    }
    case Layout::brentwood: {
        brentwood::ListLine sorted = brentwood::classify(line);
        // Any other kind of line neither closes nor changes the open entry, and a continuation is
        // joined with no blank put between.
        if (sorted.kind == brentwood::LineKind::entry)
            open(line_number, sorted.name.text(), sorted.text);
        else if (sorted.kind == brentwood::LineKind::continuation && m_open)
            m_entry.description.append(sorted.text);
        return;
    }
    case Layout::files_bbs: {
        files_bbs::ListLine sorted = files_bbs::classify(line);
        switch (sorted.kind) {
        case files_bbs::LineKind::blank:
        case files_bbs::LineKind::rule:
            close();
            return;
        case files_bbs::LineKind::continuation:
            // After a blank line or a rule no entry is open, so continuation text there is
            // ignored.
            if (m_open && !sorted.continuation.empty()) {
                // The blank goes only between two non-empty pieces: "" and "abc" give "abc", while
                // "abc" and "def" give "abc def".
                if (!m_entry.description.empty())
                    m_entry.description.append(" ");
                m_entry.description.append(sorted.continuation);
            }
            return;
        case files_bbs::LineKind::entry: {
            files_bbs::EntryLine parts = files_bbs::split_entry_line(line);
            open(line_number, std::string(files_bbs::name_field_of(parts.name).text()), parts.description);
            return;
        }
        }
        return;
    }
    case Layout::dir_listing:
        if (dir_listing::is_file_entry(line)) {
            dir_listing::VolumeFields fields = dir_listing::volume_fields(line);
            open(line_number, std::string(fields.name) + "." + std::string(fields.extension), {});
        }
        return;
    }
}

void EntryReader::finish() { close(); }

}

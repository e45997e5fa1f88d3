/*
 * Runs the command in stages: run_lists checks the options and opens the catalogue, add_list takes
 * the list files one by one, and counts over the whole catalogue end the run with warnings and a
 * summary. A list goes through a SHA-1 lookup, then the choice of its layout, then one transaction
 * for its row and its entries. ListsRun carries the options, the decoder and the tally of
 * undecodable texts from list to list. A list that cannot be read is told and passed over, while a
 * failure of the catalogue is reported as the run's own.
 */
#include "boxindex/catalogue_files.h"
#include "boxindex/lists_command.h"

#include "boxindex/catalogue_schema.h"
#include "boxindex/catalogue_summary.h"
#include "boxindex/catalogue_writer.h"
#include "boxindex/charsets.h"
#include "boxindex/checksums.h"
#include "common/cli/loss_report.h"
#include "common/cli/shown_name.h"
#include "lists/layout_detector.h"
#include "lists/list_reading.h"
#include "platform/file_handle.h"
#include "platform/host_error.h"

#include <array>
#include <limits>
#include <optional>
#include <string>

namespace boxindex {

namespace {

    constexpr std::array<std::string_view, 4> lists_options = { "--layout", "--charset", "--volumes", "--category" };
    constexpr std::string_view tool = "boxindex";
    constexpr std::string_view choose = "choose one with --layout pcboard|execnet|brentwood|files-bbs";
    // Bytes asked for per read, 65,536, so that memory use does not grow with the size of the
    // list.
    constexpr std::size_t hashing_piece = 64u << 10;

    // One decoder and one tally serve all the lists of a run, so add_list takes this by reference.
    // The report and the database are borrowed and must outlive it.
    struct ListsRun {
        common::Reporter& report;
        Database& database;
        std::optional<lists::Layout> layout; // named on the command line
        Decoder decoder;
        std::optional<std::string> volumes;
        std::optional<std::string> category;
        // Name fields and descriptions are counted apart, so one entry can add 2.
        std::uint64_t invalid_texts { 0 };
    };

    // run_lists goes by these: refused is counted and leads to exit code 1, catalogue_failed goes
    // to report.fail, and the other two count as success.
    enum class Outcome { added, already_there, refused, catalogue_failed };

    std::string percent_of(lists::LayoutScore const& score)
    {
        return std::string(lists::names_of(score.layout).key) + " " + std::to_string(score.percent) + "%";
    }

    // The layout the detector tells, or the cause of the list's refusal, as listconv
    // refuses it.
    std::optional<lists::Layout> detected(lists::Detection const& detection, std::string& cause)
    {
        // ranked[0] is read for every verdict and ranked[1] for an ambiguous one, so the detection
        // must have ranked that many.
        lists::LayoutScore const& best = detection.ranked[0];
        switch (detection.verdict) {
        case lists::Verdict::recognised:
            if (best.layout == lists::Layout::dir_listing) {
                cause = "a directory listing, which holds no descriptions";
                return std::nullopt;
            }
            return best.layout;
        case lists::Verdict::ambiguous:
            cause = "its layout is ambiguous: " + percent_of(best) + ", " + percent_of(detection.ranked[1]) + "; "
                + std::string(choose);
            return std::nullopt;
        case lists::Verdict::unknown:
            break;
        }
        // Reached for an unknown verdict. A best score of 30% is named in the parenthesis; at 0%
        // there is no best worth naming and the parenthesis is left out.
        cause = std::string("no known layout") + (best.percent > 0 ? " (the best is " + percent_of(best) + ")" : "")
            + "; " + std::string(choose);
        return std::nullopt;
    }

    // Hashes the contents piece by piece. sha1 is set only once the whole file has been read; on a
    // failure cause is set instead.
    bool hash_list(std::string const& path, std::string& sha1, std::string& cause)
    {
        platform::FileHandle file;
        if (platform::OsError error = file.open(path, platform::OpenMode::read_positioned); error != 0) {
            cause = std::string(platform::error_text(error));
            return false;
        }
        Sha1 hash;
        std::string piece(hashing_piece, '\0');
        for (std::uint64_t offset = 0;;) {
            std::size_t count = 0;
            if (platform::OsError error = file.read_at(offset, piece.data(), piece.size(), count); error != 0) {
                cause = std::string(platform::error_text(error));
                return false;
            }
            // A read of 0 bytes without an error is the end. An empty file gets here at once and
            // has the digest of no bytes.
            if (count == 0)
                break;
            // Only the count bytes just read are hashed, and the offset moves by the same count,
            // so a short read skips nothing: 100,000 bytes read in full pieces go as 65,536, then
            // 34,464, then 0.
            hash.add(piece.data(), count);
            offset += count;
        }
        sha1 = hash.hex_digest();
        return true;
    }

    // Keeps the bytes beside the decoded text, so that the list's own spelling survives where the
    // charset does not define a byte. A failed decoding adds to the tally and does not stop the
    // list.
    CatalogueText decoded(ListsRun& run, std::string_view bytes)
    {
        CatalogueText text;
        text.bytes = std::string(bytes);
        if (!run.decoder.decode(bytes, text.text))
            ++run.invalid_texts;
        return text;
    }

    // For text from the command line, which does not go through the list's charset: text and bytes
    // hold the same string.
    CatalogueText as_typed(std::string_view text) { return { std::string(text), std::string(text) }; }

    // Gives FILES.BBS for /bbs/FILES.BBS, and the whole path when it has no slash.
    std::string list_name_of(std::string const& path)
    {
        std::size_t slash = path.rfind('/');
        return slash == std::string::npos ? path : path.substr(slash + 1);
    }

    // Tells the cause at once and gives the outcome back, so that add_list can leave with one
    // statement.
    Outcome refuse(std::string const& path, std::string const& cause)
    {
        common::write_failure_line(tool, "read", common::shown_name(path), cause);
        return Outcome::refused;
    }

    // failure holds the catalogue's error when the outcome is catalogue_failed; a refusal has
    // already written its own line. The lookup comes before the choice of layout, so a list
    // already held is passed over without running the detector.
    Outcome add_list(ListsRun& run, std::string const& path, DatabaseResult& failure)
    {
        std::string cause;
        std::string sha1;
        if (!hash_list(path, sha1, cause))
            return refuse(path, cause);
        std::int64_t known = 0;
        Statement find;
        // The digest covers the contents alone: the same list under another path, or given again
        // with another --category, counts as known. So does a second copy within one run, once the
        // first has been added.
        failure = run.database.prepare("SELECT count(*) FROM list WHERE sha1 = ?1", find);
        if (failure.failed())
            return Outcome::catalogue_failed;
        find.bind_text(1, sha1);
        // count(*) without GROUP BY gives one row even for an empty table, so any other result is
        // a failure.
        if (find.step() != Statement::Step::row) {
            failure = find.failure();
            return Outcome::catalogue_failed;
        }
        known = find.integer(0);
        // Ends the SELECT, once its value is taken, before the transaction begins.
        find.reset();
        if (known > 0) {
            common::write_console_line(run.report, common::shown_name(path) + ": already in the catalogue, left as it is");
            return Outcome::already_there;
        }
        std::optional<lists::Layout> layout = run.layout;
        if (!layout) {
            lists::Detection detection;
            if (common::Status read = lists::detect_file(path, detection); read.failed())
                return refuse(path, common::cause_text(read));
            layout = detected(detection, cause);
            if (!layout)
                return refuse(path, cause);
        }
        // Each return before the commit at the end leaves the list's row and entries uncommitted.
        // The two statements are declared after the transaction and so are destroyed before it.
        Transaction transaction { run.database };
        failure = transaction.begin();
        Statement list;
        Statement entry;
        // Each step runs only if the one before succeeded, so failure keeps the first error.
        // added_order is one more than the highest so far: 1 in an empty table, 6 after 1, 2 and
        // 5.
        if (failure.ok())
            failure = run.database.prepare(
                "INSERT INTO list (name, name_bytes, path, path_bytes, layout, charset, category, category_bytes,"
                " volumes_pattern, sha1, added_order, added_at)"
                " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10,"
                " (SELECT coalesce(max(added_order), 0) + 1 FROM list), ?11)",
                list);
        if (failure.ok())
            failure = run.database.prepare("INSERT INTO list_entry (list_id, line, name_field, name_field_bytes,"
                                           " description, description_bytes) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                entry);
        if (failure.failed())
            return Outcome::catalogue_failed;
        CatalogueText name = as_typed(list_name_of(path));
        CatalogueText typed_path = as_typed(path);
        list.bind_text(1, name.text);
        list.bind_blob(2, name.bytes);
        list.bind_text(3, typed_path.text);
        list.bind_blob(4, typed_path.bytes);
        list.bind_text(5, lists::names_of(*layout).key);
        list.bind_text(6, charset_name(run.decoder.charset()));
        list.bind_optional_text(7, run.category);
        // A null in category_bytes keeps a category that was not given distinct from an empty one.
        if (run.category)
            list.bind_blob(8, *run.category);
        else
            list.bind_null(8);
        list.bind_optional_text(9, run.volumes);
        list.bind_text(10, sha1);
        list.bind_text(11, catalogue_time_now());
        failure = list.run();
        if (failure.failed())
            return Outcome::catalogue_failed;
        // Must be taken before the entries go in, as their inserts change the last id.
        std::int64_t const list_id = run.database.last_insert_id();
        common::Status read = lists::read_entries(path, *layout, [&](lists::ListEntry const& listed) {
            // The callback returns nothing that could stop the reader, so after a failed insert it
            // passes over the remaining entries, and failure keeps the first error.
            if (failure.failed())
                return;
            CatalogueText name_field = decoded(run, listed.name_field);
            CatalogueText description = decoded(run, listed.description);
            entry.bind(1, list_id);
            entry.bind(2, static_cast<std::int64_t>(listed.line));
            entry.bind_text(3, name_field.text);
            entry.bind_blob(4, name_field.bytes);
            entry.bind_text(5, description.text);
            entry.bind_blob(6, description.bytes);
            failure = entry.run();
        });
        // Checked before the reader's status: a catalogue failure concerns the whole run, whereas
        // an unreadable list is only refused, with the entries inserted so far left uncommitted.
        if (failure.failed())
            return Outcome::catalogue_failed;
        if (read.failed())
            return refuse(path, common::cause_text(read));
        failure = transaction.commit();
        return failure.ok() ? Outcome::added : Outcome::catalogue_failed;
    }

    // Names that lists describe in more than one way: each file gets one of them, and
    // the user may want to know.
    DatabaseResult names_described_differently(Database& database, std::int64_t& names)
    {
        // NOCASE puts A.ZIP and a.zip in one group. If these are described as "x" and "y", and
        // B.ZIP twice as "x", the count is 1.
        return database.query_integer("SELECT count(*) FROM (SELECT 1 FROM list_entry GROUP BY name_field COLLATE NOCASE"
                                      " HAVING count(DISTINCT description) > 1)",
            names);
    }

}

// Operand 0 is the catalogue and the rest are lists, hence the minimum of two.
CommandSyntax const lists_syntax { lists_options, {}, 2, std::numeric_limits<std::size_t>::max() };

// Gives 2 for a bad option, 1 when a list was refused and 0 otherwise; warnings do not change the
// code. The steps after a report.fail count on its not returning.
int run_lists(common::Reporter& report, CommandLine const& line)
{
    std::optional<lists::Layout> layout;
    if (std::optional<std::string> key = line.value("--layout")) {
        layout = lists::layout_named(*key);
        // A directory listing is turned away even when named by its key, as detected() does when
        // the detector recognises one.
        if (!layout || *layout == lists::Layout::dir_listing) {
            common::write_failure_line(tool, "use layout", common::shown_name(*key), "not one of pcboard, execnet, brentwood, files-bbs");
            return 2;
        }
    }
    std::optional<Charset> charset = charset_option(line);
    if (!charset)
        return 2;
    std::string const& catalogue = line.operands[0];
    refuse_standard_output_onto_files(report, catalogue, std::span(line.operands).subspan(1), "list");
    Database database;
    std::string cause;
    if (!open_catalogue(database, catalogue, CatalogueUse::write, cause))
        report.fail("open", common::shown_name(catalogue), cause);
    std::uint64_t refused = 0;
    std::uint64_t invalid_texts = 0;
    {
        // The scope ends the decoder's life with the last list; the tally is copied out for the
        // warning below.
        ListsRun run { report, database, layout, Decoder { *charset }, line.value("--volumes"), line.value("--category"), 0 };
        for (std::size_t at = 1; at < line.operands.size(); ++at) {
            DatabaseResult failure;
            Outcome outcome = add_list(run, line.operands[at], failure);
            // Lists added earlier in the run were committed in transactions of their own, so this
            // failure does not undo them.
            if (outcome == Outcome::catalogue_failed)
                report.fail("write", common::shown_name(catalogue), failure.message);
            if (outcome == Outcome::refused)
                ++refused;
        }
        invalid_texts = run.invalid_texts;
    }
    // Both counts cover the whole catalogue, with the lists of earlier runs, and not just what
    // this run added.
    std::int64_t differing = 0;
    CatalogueCounts counts;
    DatabaseResult counted_up = names_described_differently(database, differing);
    if (counted_up.ok())
        counted_up = count_catalogue(database, counts);
    if (counted_up.failed())
        report.fail("read", common::shown_name(catalogue), counted_up.message);
    if (invalid_texts > 0)
        common::tell_warning(tool, counted(invalid_texts, "name or description is", "names or descriptions are")
                + " not valid " + std::string(charset_name(*charset)) + ": kept as read, shown with U+FFFD");
    if (differing > 0)
        common::tell_warning(tool, counted(static_cast<std::uint64_t>(differing), "name has", "names have")
                + " several different descriptions in the lists; show gives each file the one that takes precedence");
    common::write_console_line(report, summary_line(counts, refused, "list"));
    // Closed explicitly so that an error on closing can still be reported.
    if (DatabaseResult closed = database.close(); closed.failed())
        report.fail("close", common::shown_name(catalogue), closed.message);
    return refused > 0 ? 1 : 0;
}

}

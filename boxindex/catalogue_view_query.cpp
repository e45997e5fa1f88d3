/*
 * Reads the whole catalogue into a CatalogueView with four SELECTs in a fixed order: volumes,
 * files, members, descriptions. Later queries hang their rows on what earlier ones stored, through
 * two maps from database ids to positions in the view, so parents have to be read before their
 * children. each_row drives the queries, and the lambdas only copy columns out. The first failure
 * ends the read and is what the caller gets; rows read before it stay in the view.
 */
#include "boxindex/catalogue_view_query.h"

#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace boxindex {

namespace {
    // SQLite's column text lasts only until the next step or reset, so the value is copied into a
    // string of its own.
    std::string text_of(Statement const& row, int column) { return std::string(row.text(column)); }

    // Keeps an unknown size (NULL) apart from a size of 0.
    std::optional<std::uint64_t> size_of(Statement const& row, int column)
    {
        if (row.is_null(column))
            return std::nullopt;
        return static_cast<std::uint64_t>(row.integer(column));
    }

    // Runs query and gives each row to take; the first failure ends it.
    template <typename Take> DatabaseResult each_row(Database& database, std::string_view query, Take take)
    {
        Statement statement;
        if (DatabaseResult prepared = database.prepare(query, statement); prepared.failed())
            return prepared;
        while (true) {
            switch (statement.step()) {
            case Statement::Step::row:
                take(statement);
                break;
            case Statement::Step::done:
                return {};
            case Statement::Step::failed:
                return statement.failure();
            }
        }
    }
}

std::string attribute_letters(std::int64_t attributes)
{
    // Letters come out in table order: 0x21 has the bits 0x01 and 0x20 and gives "RA". Bits with
    // no entry, such as 0x08, add nothing, and 0 gives an empty string.
    constexpr std::pair<std::int64_t, char> letters[]
        = { { 0x01, 'R' }, { 0x02, 'H' }, { 0x04, 'S' }, { 0x10, 'D' }, { 0x20, 'A' } };
    std::string shown;
    for (auto const& [bit, letter] : letters)
        if ((attributes & bit) != 0)
            shown += letter;
    return shown;
}

std::string serial_text(std::uint32_t serial)
{
    constexpr char hex[] = "0123456789ABCDEF";
    std::string shown(9, '-');
    // Digits go from the highest four bits down, the last four one place further right so that the
    // dash at index 4 stays. For 0x1A2B3C4D, digit 4 is shifted down by 12 bits, gives 3 and lands
    // at index 5.
    for (int digit = 0; digit < 8; ++digit)
        shown[static_cast<std::size_t>(digit < 4 ? digit : digit + 1)]
            = hex[(serial >> (28 - 4 * digit)) & 0xF];
    return shown;
}

namespace {
    DatabaseResult read_in_snapshot(Database& database, CatalogueView& view)
    {
        std::unordered_map<std::int64_t, std::size_t> volume_at;
        DatabaseResult read = each_row(database,
            "SELECT id, image_name, image_path, coalesce(label, ''), serial, file_system, image_size,"
            " coalesce(crc32, ''), coalesce(md5, ''), coalesce(sha1, ''), charset, added_at FROM volume "
            "ORDER BY id",
            [&](Statement const& row) {
                // The position is taken before the row is added, so it is the index of the new
                // element. An index stays right when later additions move the elements, which a
                // pointer would not.
                volume_at.emplace(row.integer(0), view.volumes.size());
                VolumeView& volume = view.volumes.emplace_back();
                volume.image_name = text_of(row, 1);
                volume.image_path = text_of(row, 2);
                volume.label = text_of(row, 3);
                if (!row.is_null(4))
                    volume.serial = serial_text(static_cast<std::uint32_t>(row.integer(4)));
                volume.file_system = text_of(row, 5);
                volume.image_size = size_of(row, 6);
                volume.crc32 = text_of(row, 7);
                volume.md5 = text_of(row, 8);
                volume.sha1 = text_of(row, 9);
                volume.charset = text_of(row, 10);
                volume.added_at = text_of(row, 11);
            });
        if (read.failed())
            return read;

        // Where each file went, by its id, for its members and descriptions.
        std::unordered_map<std::int64_t, std::pair<std::size_t, std::size_t>> file_at;
        read = each_row(database,
            "SELECT id, volume_id, path, name_field, coalesce(long_name, ''), size, coalesce(date, ''),"
            " coalesce(time, ''), attributes, coalesce(crc32, ''), coalesce(md5, ''), coalesce(sha1, ''),"
            " coalesce(archive_format, '') FROM file ORDER BY volume_id, path, id",
            [&](Statement const& row) {
                auto const volume = volume_at.find(row.integer(1));
                // A file whose volume was not read is left out, and with no entry in file_at its
                // members and descriptions are left out too.
                if (volume == volume_at.end())
                    return;
                auto& files = view.volumes[volume->second].files;
                file_at.emplace(row.integer(0), std::pair { volume->second, files.size() });
                FileView& file = files.emplace_back();
                file.path = text_of(row, 2);
                file.name_field = text_of(row, 3);
                file.long_name = text_of(row, 4);
                file.size = static_cast<std::uint64_t>(row.integer(5));
                file.date = text_of(row, 6);
                file.time = text_of(row, 7);
                file.attributes = attribute_letters(row.integer(8));
                file.crc32 = text_of(row, 9);
                file.md5 = text_of(row, 10);
                file.sha1 = text_of(row, 11);
                file.archive_format = text_of(row, 12);
            });
        if (read.failed())
            return read;

        // The pointer is good only while no volumes or files are added. That holds from here on,
        // as the last two queries add only to lists inside a FileView.
        auto file_of = [&](std::int64_t id) -> FileView* {
            auto const at = file_at.find(id);
            return at == file_at.end() ? nullptr : &view.volumes[at->second.first].files[at->second.second];
        };
        read = each_row(database,
            "SELECT file_id, path, size, coalesce(date, ''), coalesce(stored_crc, ''), coalesce(crc32, ''),"
            " coalesce(md5, ''), coalesce(sha1, '') FROM member ORDER BY file_id, id",
            [&](Statement const& row) {
                FileView* file = file_of(row.integer(0));
                if (file == nullptr)
                    return;
                file->members.push_back({ text_of(row, 1), size_of(row, 2), text_of(row, 3), text_of(row, 4),
                    text_of(row, 5), text_of(row, 6), text_of(row, 7) });
            });
        if (read.failed())
            return read;

        return each_row(database,
            "SELECT file_id, source_kind, source_name, text FROM description ORDER BY file_id, rank",
            [&](Statement const& row) {
                FileView* file = file_of(row.integer(0));
                if (file == nullptr)
                    return;
                // The fields are filled by position, so the text, column 3, comes first here and
                // not in the order of the SELECT.
                file->descriptions.push_back({ text_of(row, 3), text_of(row, 1), text_of(row, 2) });
            });
    }
}

// SQLite does not nest BEGIN, so the caller must have no transaction open on this database.
DatabaseResult read_catalogue_view(Database& database, CatalogueView& view)
{
    // One read transaction for the four queries: an add that commits while they run is
    // then wholly in the view or wholly out of it, never a volume without its files.
    if (DatabaseResult begun = database.execute("BEGIN"); begun.failed())
        return begun;
    DatabaseResult read = read_in_snapshot(database, view);
    // Nothing was written, so either ending only closes the snapshot. A read failure is returned
    // ahead of how the ROLLBACK went.
    DatabaseResult ended = database.execute(read.ok() ? "COMMIT" : "ROLLBACK");
    return read.failed() ? read : ended;
}

}

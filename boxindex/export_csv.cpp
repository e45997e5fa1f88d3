/*
 * Renders the catalogue as one CSV string, a header and then a row for each file, with the
 * volume's columns repeated in each row. The field writers end every field with a comma, and the
 * row loop turns the last one into the line ending. A volume without files leaves no row.
 */
#include "boxindex/export_csv.h"

#include "boxindex/export_text.h"

#include <string_view>

namespace boxindex {

namespace {
    // The names must stay in the order in which the loop below writes the fields; nothing else
    // ties the two together.
    constexpr std::string_view header
        = "\"volume\",\"image_path\",\"label\",\"serial\",\"file_system\","
          "\"image_size\",\"image_crc32\",\"image_md5\",\"image_sha1\",\"charset\","
          "\"path\",\"name_field\",\"long_name\",\"size\",\"date\",\"time\","
          "\"attributes\",\"crc32\",\"md5\",\"sha1\",\"archive_format\",\"members\","
          "\"description\",\"description_kind\",\"description_source\"";

    // A line break inside a text is kept as it is: a quoted field may hold one.
    void put_text(std::string& row, std::string_view text)
    {
        row += '"';
        std::string repaired;
        // Comparing single bytes is enough, since no byte of a multi-byte UTF-8 character equals a
        // quote. The text a"b is written as "a""b" and an empty one as "".
        for (char const byte : valid_utf8(text, repaired)) {
            if (byte == '"')
                row += '"';
            row += byte;
        }
        row += "\",";
    }

    // A missing number leaves the field empty and unquoted, which keeps it apart from 0.
    void put_number(std::string& row, std::optional<std::uint64_t> number)
    {
        if (number)
            row += std::to_string(*number);
        row += ',';
    }
}

std::string export_csv(CatalogueView const& catalogue)
{
    std::string csv;
    csv += header;
    csv += "\r\n";
    for (auto const& volume : catalogue.volumes) {
        for (auto const& file : volume.files) {
            put_text(csv, volume.image_name);
            put_text(csv, volume.image_path);
            put_text(csv, volume.label);
            put_text(csv, volume.serial);
            put_text(csv, volume.file_system);
            put_number(csv, volume.image_size);
            put_text(csv, volume.crc32);
            put_text(csv, volume.md5);
            put_text(csv, volume.sha1);
            put_text(csv, volume.charset);
            put_text(csv, file.path);
            put_text(csv, file.name_field);
            put_text(csv, file.long_name);
            put_number(csv, file.size);
            put_text(csv, file.date);
            put_text(csv, file.time);
            put_text(csv, file.attributes);
            put_text(csv, file.crc32);
            put_text(csv, file.md5);
            put_text(csv, file.sha1);
            put_text(csv, file.archive_format);
            put_number(csv, file.members.size());
            DescriptionView const none;
            DescriptionView const& chosen = file.descriptions.empty() ? none : file.descriptions.front();
            put_text(csv, chosen.text);
            put_text(csv, chosen.source_kind);
            put_text(csv, chosen.source_name);
            // This works only while the row's last field is written by one of the two writers, as
            // both end in a comma.
            csv.back() = '\r'; // the last field's comma
            csv += '\n';
        }
    }
    return csv;
}

}

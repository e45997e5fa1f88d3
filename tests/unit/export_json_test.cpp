/*
 * Checks the JSON export in its two forms against exact text, which fixes key order and the
 * absence of spaces as well as the values. The document form nests files inside their volumes; the
 * lines form writes one object for each file and repeats the volume's fields in it. Both are
 * compared with the same two field strings, so the forms must agree on how a volume and a file are
 * written. A last test passes awkward strings through the catalogue's name.
 */
#include "boxindex/export_json.h"
#include "tests/support/sample_catalogue.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Held without the enclosing braces, because the document form goes on with the files after these
// fields while the lines form closes the object there.
std::string const sw8_fields = "\"name\":\"SW8\",\"image_path\":\"SW8\",\"label\":\"\",\"serial\":\"\","
                               "\"file_system\":\"folder\",\"size\":null,\"crc32\":null,\"md5\":null,"
                               "\"sha1\":null,\"charset\":\"cp437\",\"added_at\":\"2026-12-25 20:01:00\"";
// The one description appears twice: by itself, and as the only element of the list of all
// descriptions.
std::string const games_fields
    = "\"path\":\"GAMES.TXT\",\"name_field\":\"GAMES   .TXT\",\"long_name\":\"\","
      "\"size\":99,\"date\":\"1993-01-02\",\"time\":\"00:00:00\",\"attributes\":\"\","
      "\"crc32\":null,\"md5\":null,\"sha1\":null,\"archive_format\":null,"
      "\"description\":{\"text\":\"<script>alert(1)</script>\",\"source\":"
      "{\"kind\":\"list\",\"name\":\"PCBFILES.LST\"}},\"descriptions\":[{\"text\":"
      "\"<script>alert(1)</script>\",\"source\":{\"kind\":\"list\",\"name\":"
      "\"PCBFILES.LST\"}}],\"members\":[]";

}

TEST(ExportJson, DocumentHoldsVolumesFilesMembersAndEveryDescription)
{
    std::string const json
        = boxindex::export_json(suite_test::sample_catalogue(), boxindex::JsonForm::document);
    EXPECT_TRUE(json.starts_with(
        "{\"catalogue\":\"box\",\"volumes\":[{\"name\":\"SW7\",\"image_path\":\"images/SW7.img\","
        "\"label\":\"SHAREWARE 7\",\"serial\":\"1A2B-3C4D\",\"file_system\":\"FAT12\","
        "\"size\":1474560,\"crc32\":\"0badf00d\","));
    // Both descriptions in their order, with the escapes of a quote and a line break.
    EXPECT_NE(
        json.find(
            "\"description\":{\"text\":\"Tom's \\\"best\\\", <b>&\\n\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 "
            "caf\xC3\xA9\",\"source\":{\"kind\":\"list\",\"name\":\"PCBFILES.LST\"}},\"descriptions\":[{"),
        std::string::npos);
    // The closing bracket in the searched text shows that this description is the last of its
    // list.
    EXPECT_NE(
        json.find(
            "{\"text\":\"From the archive\",\"source\":{\"kind\":\"archive\",\"name\":\"FILE_ID.DIZ\"}}]"),
        std::string::npos);
    // A member without a date gets an empty string, but one without a stored CRC gets null.
    EXPECT_NE(
        json.find("\"members\":[{\"path\":\"DISKCAT.EXE\",\"size\":2000,\"date\":\"1992-05-20 10:00:00\","
                  "\"stored_crc\":\"12345678\",\"crc32\":\"12345678\",\"md5\":null,\"sha1\":null},"
                  "{\"path\":\"FILE_ID.DIZ\",\"size\":40,\"date\":\"\",\"stored_crc\":null,"),
        std::string::npos);
    // A file with no description has null there and an empty list.
    EXPECT_NE(json.find("\"archive_format\":null,\"description\":null,\"descriptions\":[],\"members\":[]}"),
        std::string::npos);
    // After the file's fields the closers end, in turn, the file, its list, the volume, the list
    // of volumes and the document.
    EXPECT_TRUE(json.ends_with("{" + sw8_fields + ",\"files\":[{" + games_fields + "}]}]}\n"));
}

TEST(ExportJson, LinesAreOneObjectAFileWithItsVolume)
{
    std::string const lines
        = boxindex::export_json(suite_test::sample_catalogue(), boxindex::JsonForm::lines);
    std::size_t count = 0;
    // Three files give three line breaks, two from SW7 and one from SW8. The break inside the
    // first description must be written as an escape, or it would be counted here too.
    for (std::size_t at = 0; (at = lines.find('\n', at)) != std::string::npos; ++at)
        ++count;
    EXPECT_EQ(count, 3u);
    EXPECT_TRUE(lines.starts_with("{\"volume\":{\"name\":\"SW7\","));
    // The file's fields stand beside the volume key, not in an object of their own, and the last
    // line also ends with a line break.
    EXPECT_TRUE(lines.ends_with("\n{\"volume\":{" + sw8_fields + "}," + games_fields + "}\n"));
}

TEST(ExportJson, StringsAreEscapedAndValid)
{
    struct Row {
        std::string_view text;
        std::string_view written;
    };
    Row const rows[] = {
        { "a\"b\\c", "\"a\\\"b\\\\c\"" },
        { "\r\n\t", "\"\\r\\n\\t\"" },
        { std::string_view("\0\x01\x1f\x7f", 4), "\"\\u0000\\u0001\\u001f\x7f\"" },
        { "\x82", "\"\xEF\xBF\xBD\"" },
        { "</script>", "\"</script>\"" },
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(std::string(row.text));
        boxindex::CatalogueView catalogue;
        catalogue.name = std::string(row.text);
        // With no volumes the whole output is known, so equality also catches stray text around
        // the string.
        EXPECT_EQ(boxindex::export_json(catalogue, boxindex::JsonForm::document),
            "{\"catalogue\":" + std::string(row.written) + ",\"volumes\":[]}\n");
    }
}

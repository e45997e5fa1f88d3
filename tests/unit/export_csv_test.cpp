/*
 * Checks the export of a catalogue as CSV text. A shared sample catalogue goes through export_csv
 * and must give one row a file, with the columns of its volume repeated in front; two small
 * catalogues made on the spot cover no volumes at all and a path that is not UTF-8. The expected
 * text is put together from a header and one prefix a volume, so a change of the volume's columns
 * has to be made in both.
 */
#include "boxindex/export_csv.h"
#include "tests/support/sample_catalogue.h"

#include <gtest/gtest.h>
#include <string>

TEST(ExportCsv, OneQuotedRowAFileWithItsVolumeAndCrLfEnds)
{
    std::string const header
        = "\"volume\",\"image_path\",\"label\",\"serial\",\"file_system\",\"image_size\","
          "\"image_crc32\",\"image_md5\",\"image_sha1\",\"charset\",\"path\",\"name_field\","
          "\"long_name\",\"size\",\"date\",\"time\",\"attributes\",\"crc32\",\"md5\",\"sha1\","
          "\"archive_format\",\"members\",\"description\",\"description_kind\","
          "\"description_source\"\r\n";
    std::string const sw7 = "\"SW7\",\"images/SW7.img\",\"SHAREWARE 7\",\"1A2B-3C4D\",\"FAT12\",1474560,"
                            "\"0badf00d\",\"0123456789abcdef0123456789abcdef\","
                            "\"0123456789abcdef0123456789abcdef01234567\",\"cp437\",";
    // A folder has no image size: the missing number is an empty field without quotes, while
    // missing texts are a pair of quotes.
    std::string const sw8 = "\"SW8\",\"SW8\",\"\",\"\",\"folder\",,\"\",\"\",\"\",\"cp437\",";
    // The quotes doubled, the line break kept inside the quoted field.
    std::string const expected = header + sw7
        + "\"UTILS/DISKCAT.ZIP\",\"DISKCAT .ZIP\",\"\",1234,\"1992-05-23\",\"12:30:00\",\"A\",\"deadbeef\","
          "\"ffffffffffffffffffffffffffffffff\",\"ffffffffffffffffffffffffffffffffffffffff\",\"zip\",2,"
          "\"Tom's \"\"best\"\", <b>&\n\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 "
          "caf\xC3\xA9\",\"list\",\"PCBFILES.LST\"\r\n"
        + sw7
        + "\"README\",\"README  .   "
          "\",\"\",5362,\"1992-05-23\",\"08:00:00\",\"\",\"\",\"\",\"\",\"\",0,\"\",\"\",\"\"\r\n"
        + sw8
        + "\"GAMES.TXT\",\"GAMES   .TXT\",\"\",99,\"1993-01-02\",\"00:00:00\",\"\",\"\",\"\",\"\",\"\",0,"
          "\"<script>alert(1)</script>\",\"list\",\"PCBFILES.LST\"\r\n";
    EXPECT_EQ(boxindex::export_csv(suite_test::sample_catalogue()), expected);
}

TEST(ExportCsv, EmptyCatalogueIsTheHeaderAlone)
{
    std::string const csv = boxindex::export_csv({});
    EXPECT_TRUE(csv.starts_with("\"volume\",")); // no byte order mark
    // The first line end is also the last two bytes, so there is one line.
    EXPECT_EQ(csv.find("\r\n"), csv.size() - 2);
}

TEST(ExportCsv, TextThatIsNoUtf8IsMadeValid)
{
    boxindex::CatalogueView catalogue;
    catalogue.volumes.push_back({});
    catalogue.volumes[0].files.push_back({});
    // 0x82 cannot begin a UTF-8 character, so U+FFFD, the bytes EF BF BD, takes its place.
    catalogue.volumes[0].files[0].path = "\x82.TXT";
    EXPECT_NE(boxindex::export_csv(catalogue).find(",\"\xEF\xBF\xBD.TXT\","), std::string::npos);
}

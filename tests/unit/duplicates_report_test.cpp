// The duplicates of a catalogue: shared file contents, and volumes that are one diskette.
#include "boxindex/catalogue_schema.h"
#include "boxindex/duplicates_report.h"

#include "tests/support/scratch.h"

#include <gtest/gtest.h>

// The rows go straight into the tables, so the report is tested without images to read. The two
// images of UTILS differ in their size and in their own SHA-1; what they share is label, serial
// number and files.
TEST(DuplicatesReport, FilesOnSeveralVolumesAndTheSameImageTwice)
{
    suite_test::ScratchDir scratch;
    boxindex::Database database;
    std::string cause;
    ASSERT_TRUE(boxindex::open_catalogue(
        database, (scratch / "box.db").string(), boxindex::CatalogueUse::write, cause));
    // SW1.img and SW1.imd (the volume UTILS) hold one diskette; SW2 shares PKZ.EXE with them; SW3 has the
    // same files as SW2 under another serial number, so it is another diskette.
    ASSERT_TRUE(database
                    .execute(R"sql(
INSERT INTO volume (id, image_name, image_name_bytes, image_path, image_path_bytes, label, serial, file_system,
                    image_size, sha1, charset, added_at) VALUES
 (1, 'SW1', 'SW1', 'SW1.img', 'SW1.img', 'UTILS', 305419896, 'FAT12', 1474560, 'a1', 'cp437', ''),
 (2, 'SW1', 'SW1', 'SW1.imd', 'SW1.imd', 'UTILS', 305419896, 'FAT12', 30000, 'a2', 'cp437', ''),
 (3, 'SW2', 'SW2', 'SW2.img', 'SW2.img', NULL, 1, 'FAT12', 1474560, 'a3', 'cp437', ''),
 (4, 'SW3', 'SW3', 'SW3.img', 'SW3.img', NULL, 2, 'FAT12', 1474560, 'a4', 'cp437', '');
INSERT INTO file (volume_id, path, path_bytes, name_field, name_field_bytes, size, attributes, sha1) VALUES
 (1, 'PKZ.EXE', 'PKZ.EXE', 'PKZ     .EXE', 'PKZ     .EXE', 1234567, 32, 'f1'),
 (1, 'READ.ME', 'READ.ME', 'READ    .ME ', 'READ    .ME ', 10, 32, 'f2'),
 (2, 'PKZ.EXE', 'PKZ.EXE', 'PKZ     .EXE', 'PKZ     .EXE', 1234567, 32, 'f1'),
 (2, 'READ.ME', 'READ.ME', 'READ    .ME ', 'READ    .ME ', 10, 32, 'f2'),
 (3, 'UTIL/PKZ.EXE', 'UTIL/PKZ.EXE', 'PKZ     .EXE', 'PKZ     .EXE', 1234567, 32, 'f1'),
 (3, 'A.TXT', 'A.TXT', 'A       .TXT', 'A       .TXT', 5, 32, 'f3'),
 (3, 'B.TXT', 'B.TXT', 'B       .TXT', 'B       .TXT', 5, 32, 'f3'),
 (4, 'UTIL/PKZ.EXE', 'UTIL/PKZ.EXE', 'PKZ     .EXE', 'PKZ     .EXE', 1234567, 32, 'f1'),
 (4, 'A.TXT', 'A.TXT', 'A       .TXT', 'A       .TXT', 5, 32, 'f3'),
 (4, 'B.TXT', 'B.TXT', 'B       .TXT', 'B       .TXT', 5, 32, 'f3');
)sql")
                    .ok());
    std::vector<std::string> lines;
    ASSERT_TRUE(boxindex::duplicates_lines(database, lines).ok());
    // A volume goes by its label, or by its image name where the label is NULL. The lines of a
    // group follow volume, then image path: SW1.imd stands before SW1.img although it was inserted
    // later. f3 stands before f2 although its files are smaller, with four copies of 5 bytes
    // against two of 10. A.TXT and B.TXT of one volume are both listed, since their contents are
    // on a second volume as well.
    std::vector<std::string> const expected = {
        "Files on more than one volume:",
        "  f1  1,234,567 bytes",
        "    SW2 (SW2.img): UTIL/PKZ.EXE",
        "    SW3 (SW3.img): UTIL/PKZ.EXE",
        "    UTILS (SW1.imd): PKZ.EXE",
        "    UTILS (SW1.img): PKZ.EXE",
        "  f3  5 bytes",
        "    SW2 (SW2.img): A.TXT",
        "    SW2 (SW2.img): B.TXT",
        "    SW3 (SW3.img): A.TXT",
        "    SW3 (SW3.img): B.TXT",
        "  f2  10 bytes",
        "    UTILS (SW1.imd): READ.ME",
        "    UTILS (SW1.img): READ.ME",
        "Images that are the same image:",
        "  image 1:",
        "    UTILS: SW1.imd",
        "    UTILS: SW1.img",
    };
    // The whole report is compared, so SW2 and SW3 must also be absent from the images part.
    EXPECT_EQ(lines, expected);
}

TEST(DuplicatesReport, NoneInACatalogueWithoutCopies)
{
    suite_test::ScratchDir scratch;
    boxindex::Database database;
    std::string cause;
    ASSERT_TRUE(boxindex::open_catalogue(
        database, (scratch / "box.db").string(), boxindex::CatalogueUse::write, cause));
    // The line left over shows that the call empties the vector first and does not just add to it.
    std::vector<std::string> lines { "left over" };
    ASSERT_TRUE(boxindex::duplicates_lines(database, lines).ok());
    // With nothing to report the headings are left out too.
    EXPECT_TRUE(lines.empty());
}

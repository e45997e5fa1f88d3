// boxindex verify: images read again and told when changed or missing, with the status.
#include "boxindex/catalogue_schema.h"
#include "boxindex/checksums.h"

#include "tests/support/boxindex_run.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

namespace {

// A catalogue whose volumes are the given image files as they are now.
void catalogue_images(std::filesystem::path const& catalogue, std::vector<std::string> const& paths)
{
    // The ASSERT macros return from this helper only; the calling test goes on after a failure
    // here.
    boxindex::Database database;
    std::string cause;
    ASSERT_TRUE(boxindex::open_catalogue(database, catalogue.string(), boxindex::CatalogueUse::write, cause))
        << cause;
    {
        // Lives in a block of its own so that it is gone before database.close(), which must
        // succeed. Parameters 1 and 2 each fill two columns, the text and its bytes.
        boxindex::Statement insert;
        ASSERT_TRUE(
            database
                .prepare("INSERT INTO volume (image_name, image_name_bytes, image_path, image_path_bytes,"
                         " file_system, image_size, crc32, md5, sha1, charset, added_at)"
                         " VALUES (?1, ?1, ?2, ?2, 'FAT12', ?3, ?4, ?5, ?6, 'cp437', '2026-12-25 00:00:00')",
                    insert)
                .ok());
        for (std::string const& path : paths) {
            // Paths are relative to the catalogue's folder and are stored that way. The files must
            // already exist, as their size and sums are taken now.
            std::string bytes = suite_test::read_file(catalogue.parent_path() / path);
            boxindex::Checksums sums = boxindex::checksums_of(bytes);
            insert.bind_text(1, path);
            insert.bind_text(2, path);
            insert.bind(3, static_cast<std::int64_t>(bytes.size()));
            insert.bind_text(4, sums.crc32);
            insert.bind_text(5, sums.md5);
            insert.bind_text(6, sums.sha1);
            // The one statement is bound anew and run once for each image.
            ASSERT_TRUE(insert.run().ok());
        }
    }
    ASSERT_TRUE(database.close().ok());
}

suite_test::RunResult verify(suite_test::ScratchDir const& scratch, std::vector<std::string> arguments)
{
    // Put in front of the caller's words: { "SW1.img" } becomes verify box.db SW1.img, and {}
    // names no image, which checks them all.
    arguments.insert(arguments.begin(), { "verify", "box.db" });
    return suite_test::boxindex(scratch, std::move(arguments));
}

}

TEST(Verify, TellsEachImageChangedOrMissing)
{
    suite_test::ScratchDir scratch;
    // name[2] is the digit, so SW2.img is 4096 times '2' and no two images have the same contents.
    for (std::string name : { "SW1.img", "SW2.img", "SW3.img" })
        suite_test::write_file(scratch / name, std::string(4096, name[2]));
    catalogue_images(scratch / "box.db", { "SW1.img", "SW2.img", "SW3.img" });

    suite_test::RunResult clean = verify(scratch, {});
    EXPECT_EQ(clean.status, 0);
    EXPECT_EQ(clean.output, "3 images verified: 3 unchanged, 0 changed, 0 missing\r\n");
    EXPECT_EQ(clean.errors, "");

    // The size stays 4096 and only byte 100 differs, so a comparison of sizes alone would miss the
    // change.
    std::string changed = std::string(4096, '2');
    changed[100] = 'x';
    suite_test::write_file(scratch / "SW2.img", changed);
    std::filesystem::remove(scratch / "SW3.img");
    suite_test::RunResult found = verify(scratch, {});
    EXPECT_EQ(found.status, 1);
    // Only the images with something to tell get a line; SW1.img appears just in the count.
    EXPECT_EQ(found.output,
        "SW2.img: changed since it was catalogued\r\nSW3.img: missing\r\n"
        "3 images verified: 1 unchanged, 1 changed, 1 missing\r\n");
    EXPECT_EQ(found.errors, "");

    // SW2.img is still changed and SW3.img still missing, but naming images leaves the others out.
    // The status of 1 therefore comes from OTHER.img alone, which is counted apart from the
    // verified images.
    suite_test::RunResult named = verify(scratch, { "SW1.img", "OTHER.img" });
    EXPECT_EQ(named.status, 1);
    EXPECT_EQ(named.output,
        "OTHER.img: not in the catalogue\r\n"
        "1 image verified: 1 unchanged, 0 changed, 0 missing; 1 name not in the catalogue\r\n");
}

TEST(Verify, ACatalogueThatIsNoneIsRefused)
{
    suite_test::ScratchDir scratch;
    suite_test::write_file(scratch / "box.db", "a text file\n");
    suite_test::RunResult result = verify(scratch, {});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors, "boxindex: cannot open box.db: not a boxindex catalogue\n");
    // The refused file must keep its bytes: opening it may not turn it into a catalogue.
    EXPECT_EQ(suite_test::read_file(scratch / "box.db"), "a text file\n");
}

TEST(Verify, AFolderIsCheckedByItsListing)
{
    suite_test::ScratchDir scratch;
    std::filesystem::create_directories(scratch / "SW9");
    suite_test::write_file(scratch / "SW9" / "README.TXT", "first\r\n");
    // Here the volume comes from the add command, because catalogue_images reads each path as a
    // single file.
    ASSERT_EQ(suite_test::boxindex(scratch, { "add", "box.db", "SW9" }).status, 0);
    // A folder counts as one image in the totals.
    EXPECT_EQ(verify(scratch, {}).output, "1 image verified: 1 unchanged, 0 changed, 0 missing\r\n");
    // The file grows from 7 to 16 bytes, so its entry in the listing differs at least in size. The
    // line told names the folder SW9, not the file inside it.
    suite_test::write_file(scratch / "SW9" / "README.TXT", "first and more\r\n");
    suite_test::RunResult changed = verify(scratch, {});
    EXPECT_EQ(changed.status, 1);
    EXPECT_EQ(changed.output, "SW9: changed since it was catalogued\r\n1 image verified: 0 unchanged, 1 changed, 0 missing\r\n");
}

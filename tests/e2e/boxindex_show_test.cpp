// boxindex show and export ... index over a catalogue whose lists are put in by SQL: the
// table of every file with its chosen description, the files a word finds, the order of
// precedence among descriptions, and the index text the old flow reads.
#include "tests/support/boxindex_run.h"
#include "tests/support/diskette_images.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace suite_test;

namespace {

// Two diskettes, SW7 and SW8, each with PKZIP.EXE; a CP437 name on SW8.
void put_box(ScratchDir const& scratch)
{
    fs::create_directories(scratch / "sw7" / "UTILS");
    write_file(scratch / "sw7" / "PKZIP.EXE", std::string(42000, 'z'));
    write_file(scratch / "sw7" / "UTILS" / "LIST.COM", "list");
    fs::create_directories(scratch / "sw8");
    write_file(scratch / "sw8" / "PKZIP.EXE", std::string(1200, 'z'));
    write_file(scratch / "sw8" / "README", "read me");
    shell(scratch.path(), "touch -d '1989-11-02 08:05:10' sw7/PKZIP.EXE sw7/UTILS/LIST.COM sw8/PKZIP.EXE sw8/README");
    make_fat_image(scratch.path(), "SW7.img", "sw7", "-v SW7");
    make_fat_image(scratch.path(), "SW8.img", "sw8", "-v SW8");
    write_file(scratch / "CAFÉ.TXT", "x");
    shell(scratch.path(), "touch -d '1990-01-02 03:04:05' CAFÉ.TXT && mcopy -m -i SW8.img CAFÉ.TXT ::");
    ASSERT_EQ(boxindex(scratch, { "add", "box.db", "SW7.img", "SW8.img" }).status, 0);
}

// Lists as the lists command keeps them: ALL.LST for every volume, added first, then
// NEWER.LST for every volume, then ONLY7.LST for the volumes named SW7*, added before it.
std::string const lists_sql = R"sql(
INSERT INTO list (id, name, name_bytes, path, path_bytes, layout, charset, category, volumes_pattern, sha1, added_order, added_at)
VALUES (1, 'ONLY7.LST', x'', 'ONLY7.LST', x'', 'pcboard', 'cp437', 'archivers', 'SW7*', 'a', 1, 'now'),
       (2, 'ALL.LST', x'', 'ALL.LST', x'', 'pcboard', 'cp437', 'util', NULL, 'b', 2, 'now'),
       (3, 'NEWER.LST', x'', 'NEWER.LST', x'', 'pcboard', 'cp437', NULL, NULL, 'c', 3, 'now');
INSERT INTO list_entry VALUES
    (1, 4, 'pkzip   .exe', x'', 'PKZIP 1.10 for the SW7 diskettes', x''),
    (2, 7, 'PKZIP   .EXE', x'', 'PKZIP, the archiver', x''),
    (2, 9, 'README  .   ', x'', 'Read this first, a long description that goes on and on past the two hundred and fifty three bytes that an index line can hold for its description field, which the old tools took from the record files of the merger, and so on for a good while longer than that, more and more words until it is cut off there', x''),
    (3, 2, 'PKZIP   .EXE', x'', 'PKZIP 2.04g, the newer archiver', x''),
    (3, 5, 'CAFÉ    .TXT', x'', 'Menu of the café', x'');
)sql";

}

TEST(BoxindexShow, TableGivesEveryFileWithTheDescriptionThatTakesPrecedence)
{
    ScratchDir scratch;
    put_box(scratch);
    catalogue_rows(scratch / "box.db", lists_sql);
    RunResult shown = boxindex(scratch, { "show", "box.db" });
    EXPECT_EQ(shown.status, 0) << shown.errors;
    // SW7's PKZIP.EXE takes the list limited to SW7 before the later lists for every
    // volume; SW8's takes the later-added of the two lists for every volume.
    EXPECT_EQ(shown.output,
        "VOLUME  PATH              SIZE  DATE        DESCRIPTION [WHERE FROM]\r\n"
        "SW7     PKZIP.EXE       42,000  1989-11-02  PKZIP 1.10 for the SW7 diskettes  [ONLY7.LST]\r\n"
        "SW7     UTILS/LIST.COM       4  1989-11-02\r\n"
        "SW8     CAFÉ.TXT             1  1990-01-02  Menu of the café  [NEWER.LST]\r\n"
        "SW8     PKZIP.EXE        1,200  1989-11-02  PKZIP 2.04g, the newer archiver  [NEWER.LST]\r\n"
        "SW8     README               7  1989-11-02  Read this first, a long description that goes on and on past the "
        "two hundred and fifty three bytes that an index line can hold for its description field, which the old tools "
        "took from the record files of the merger, and so on for a good while longer than that, more and more words until "
        "it is cut off there  [ALL.LST]\r\n");
    EXPECT_EQ(catalogue_rows(scratch / "box.db",
                  "SELECT v.name, d.source_name, d.rank FROM description AS d JOIN file AS f ON f.id = d.file_id"
                  " JOIN volume AS v ON v.id = f.volume_id WHERE f.path = 'PKZIP.EXE' ORDER BY v.name, d.rank"),
        "SW7|ONLY7.LST|1\nSW7|NEWER.LST|2\nSW7|ALL.LST|3\nSW8|NEWER.LST|1\nSW8|ALL.LST|2\n");
}

TEST(BoxindexShow, WordFindsFilesByNameOrByAnyOfTheirDescriptions)
{
    ScratchDir scratch;
    put_box(scratch);
    catalogue_rows(scratch / "box.db", lists_sql);
    struct Case {
        std::string word;
        std::vector<std::string> paths; // volume and path of each file found
    };
    std::vector<Case> const cases = {
        { "list.com", { "SW7     UTILS/LIST.COM" } },
        { "ARCHIVER", { "SW7     PKZIP.EXE", "SW8     PKZIP.EXE" } }, // SW7's only from a description not chosen
        { "café", { "SW8     CAFÉ.TXT" } },
        { "nowhere", {} },
    };
    for (Case const& row : cases) {
        SCOPED_TRACE(row.word);
        RunResult shown = boxindex(scratch, { "show", "box.db", row.word });
        EXPECT_EQ(shown.status, 0);
        std::vector<std::string> found;
        for (std::size_t at = shown.output.find("\r\n") + 2; at < shown.output.size();) {
            std::size_t end = shown.output.find("\r\n", at);
            std::string line = shown.output.substr(at, end - at);
            found.push_back(line.substr(0, line.find(' ', 8)));
            at = end + 2;
        }
        EXPECT_EQ(found, row.paths);
    }
}

TEST(BoxindexShow, IndexExportGivesTheOldFlowsIndexLinesInCodePage437)
{
    ScratchDir scratch;
    put_box(scratch);
    catalogue_rows(scratch / "box.db", lists_sql);
    RunResult exported = boxindex(scratch, { "export", "box.db", "index", "idx.seq" });
    EXPECT_EQ(exported.status, 0);
    EXPECT_EQ(exported.errors, "boxindex: warning: idx.seq: 1 line with a field cut to its record field\n");
    // What the 255 bytes of an index line leave after the other fields, and the two quotes.
    std::string cut = std::string("Read this first, a long description that goes on and on past the two hundred and "
                                  "fifty three bytes that an index line can hold for its description field, which the "
                                  "old tools took from the record files of the merger, and so on for a good while")
                          .substr(0, 255 - 41 - 2);
    EXPECT_EQ(read_file(scratch / "idx.seq"),
        "\"PKZIP   .EXE\",42000,\"11-02-89\",\"SW7\",\"archivers\",\"PKZIP 1.10 for the SW7 diskettes\"\r\n"
        "\"LIST    .COM\",4,\"11-02-89\",\"SW7\",\"\",\"\"\r\n"
        "\"CAF\x90    .TXT\",1,\"01-02-90\",\"SW8\",\"\",\"Menu of the caf\x82\"\r\n"
        "\"PKZIP   .EXE\",1200,\"11-02-89\",\"SW8\",\"\",\"PKZIP 2.04g, the newer archiver\"\r\n"
        "\"README  .   \",7,\"11-02-89\",\"SW8\",\"util\",\"" + cut + "\"\r\n");
    RunResult utf8 = boxindex(scratch, { "export", "--charset", "utf-8", "box.db", "index", "utf8.seq" });
    EXPECT_EQ(utf8.status, 0);
    EXPECT_NE(read_file(scratch / "utf8.seq").find("\"CAFÉ    .TXT\",1,"), std::string::npos);
}

// boxindex add under faults: an input that is no readable image is named with its cause
// while the others are catalogued, a file that is no catalogue of ours is refused as it
// is, a disk that fills under the catalogue stops the run with the catalogue whole, and
// a run killed part way and run again gives the catalogue of one clean run. Images are
// never changed.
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

std::string checksums(ScratchDir const& scratch)
{
    // Regular files only: a FIFO would hold sha1sum.
    return run_shell(scratch.path(), "find . -maxdepth 1 -type f -name '*.img' | sort | xargs sha1sum 2>/dev/null").output;
}

void put_two_diskettes(ScratchDir const& scratch)
{
    fs::create_directories(scratch / "src" / "SUB");
    write_file(scratch / "src" / "README", "read me");
    write_file(scratch / "src" / "SUB" / "FILE.TXT", "in a subdirectory");
    make_fat_image(scratch.path(), "SW1.img", "src", "-v SW1");
    make_fat_image(scratch.path(), "SW2.img", "src", "-v SW2 -N 00000002");
}

std::string const catalogue_state = "PRAGMA integrity_check; SELECT image_name, label FROM volume ORDER BY id";

}

TEST(BoxindexFaults, InputThatIsNoReadableImageIsNamedAndTheOthersAreCatalogued)
{
    struct Case {
        std::string name;
        std::string setup; // shell commands that make BAD.img
        std::string cause;
        bool as_nobody;
    };
    std::vector<Case> const cases = {
        { "cut short", "head -c 700000 SW1.img > BAD.img",
            "damaged: the image holds 700000 bytes of the 1474560 its file system takes", false },
        { "random bytes", "yes 'no diskette here' | head -c 1474560 > BAD.img", "not a FAT or ISO 9660 file system",
            false },
        { "empty", ": > BAD.img", "an empty file, not a diskette image", false },
        { "a FIFO", "mkfifo BAD.img", "not a diskette image: a pipe or a device that only streams", false },
        { "missing", "", "No such file or directory", false },
        { "unreadable", "cp SW1.img BAD.img && chmod 000 BAD.img", "Permission denied", true },
    };
    for (Case const& row : cases) {
        SCOPED_TRACE(row.name);
        ScratchDir scratch;
        put_two_diskettes(scratch);
        if (!row.setup.empty())
            shell(scratch.path(), row.setup);
        if (row.as_nobody)
            fs::permissions(scratch.path(), fs::perms::all);
        std::string before = checksums(scratch);
        RunResult run = boxindex(scratch, { "add", "box.db", "SW1.img", "BAD.img", "SW2.img" }, row.as_nobody);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.errors, "boxindex: cannot read BAD.img: " + row.cause + "\n");
        EXPECT_EQ(run.output, "2 images, 4 files (2 in subdirectories), 0 described by 0 lists, 1 image refused\r\n");
        EXPECT_EQ(catalogue_rows(scratch / "box.db", catalogue_state), "ok\nSW1|SW1\nSW2|SW2\n");
        EXPECT_EQ(checksums(scratch), before);
    }
}

TEST(BoxindexFaults, CatalogueThatCannotBeWrittenIsRefusedAsItIs)
{
    struct Case {
        std::string name;
        std::string setup; // shell commands that make box.db
        std::string cause;
        bool as_nobody;
    };
    std::vector<Case> const cases = {
        { "a text file", "printf 'my notes\\r\\n' > box.db", "not a boxindex catalogue", false },
        { "another program's database", "rm box.db && sqlite3 box.db 'CREATE TABLE notes (text)'", "not a boxindex catalogue", false },
        { "read-only", "chmod 444 box.db", "the file is read-only", true },
        { "a directory", "rm box.db && mkdir box.db", "Is a directory", false },
    };
    for (Case const& row : cases) {
        SCOPED_TRACE(row.name);
        ScratchDir scratch;
        put_two_diskettes(scratch);
        ASSERT_EQ(boxindex(scratch, { "add", "box.db", "SW1.img" }).status, 0);
        shell(scratch.path(), row.setup);
        if (row.as_nobody)
            fs::permissions(scratch.path(), fs::perms::all);
        std::string before = run_shell(scratch.path(), "sha1sum box.db 2>/dev/null").output;
        RunResult run = boxindex(scratch, { "add", "box.db", "SW2.img" }, row.as_nobody);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.errors, "boxindex: cannot open box.db: " + row.cause + "\n");
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run_shell(scratch.path(), "sha1sum box.db 2>/dev/null").output, before);
    }
}

TEST(BoxindexFaults, DiskFullUnderTheCatalogueStopsTheRunWithTheCatalogueWhole)
{
    ScratchDir scratch;
    put_two_diskettes(scratch);
    ASSERT_EQ(boxindex(scratch, { "add", "box.db", "SW1.img" }).status, 0);
    // Images of 40 files each, so that each takes some pages of the catalogue.
    fs::create_directories(scratch / "many");
    for (int file = 0; file < 40; ++file)
        write_file(scratch / "many" / ("FILE" + std::to_string(file) + ".TXT"), "x");
    std::string images;
    for (int image = 0; image < 40; ++image) {
        std::string name = "DISK" + std::to_string(image) + ".img";
        make_fat_image(scratch.path(), name, "many", "-N " + std::to_string(10000000 + image));
        images += " " + name;
    }
    std::string before = checksums(scratch);
    // The shell's file-size limit (in blocks of 512 bytes) stands for a disk with room
    // for 32 KiB more.
    std::uintmax_t blocks = fs::file_size(scratch / "box.db") / 512 + 64;
    RunResult run = run_shell(scratch.path(), "trap '' XFSZ; ulimit -f " + std::to_string(blocks) + "; exec "
            + tool_path("boxindex").string() + " add box.db" + images);
    EXPECT_EQ(run.status, 1);
    // The limit makes a write fail as a file grown too large does, which SQLite tells
    // as an I/O error (a full disk as "database or disk is full").
    EXPECT_EQ(run.errors, "boxindex: cannot write box.db: disk I/O error\n");
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(catalogue_rows(scratch / "box.db",
                  "PRAGMA integrity_check; SELECT count(*) > 1 AND count(*) < 41 FROM volume;"
                  " SELECT count(*) FROM volume WHERE image_name <> 'SW1'"
                  " AND (SELECT count(*) FROM file WHERE volume_id = volume.id) <> 40"),
        "ok\n1\n0\n");
    EXPECT_EQ(checksums(scratch), before);
}

TEST(BoxindexFaults, RunKilledPartWayAndRunAgainGivesTheCatalogueOfOneCleanRun)
{
    ScratchDir scratch;
    std::string images;
    for (int image = 0; image < 50; ++image) {
        std::string name = "SW" + std::to_string(100 + image) + ".img";
        fs::create_directories(scratch / ("src" + std::to_string(image)) / "SUB");
        write_file(scratch / ("src" + std::to_string(image)) / "README", std::string(20000, 'a' + image % 26));
        write_file(scratch / ("src" + std::to_string(image)) / "SUB" / "MORE.TXT", std::to_string(image));
        make_fat_image(scratch.path(), name, "src" + std::to_string(image), "-v V" + std::to_string(image));
        images += " " + name;
    }
    std::string before = checksums(scratch);
    std::string const command = tool_path("boxindex").string() + " add box.db" + images;
    RunResult clean = run_shell(scratch.path(), command.substr(0, command.find(" box.db")) + " clean.db" + images);
    ASSERT_EQ(clean.status, 0) << clean.errors;
    // Killed at once, a little later, and later still: each leaves whole images only.
    for (std::string delay : { "0", "0.02", "0.05" }) {
        run_shell(scratch.path(), command + " >/dev/null 2>&1 & sleep " + delay + "; kill -KILL $! ; wait");
        EXPECT_EQ(catalogue_rows(scratch / "box.db", "PRAGMA integrity_check"), "ok\n");
    }
    RunResult again = run_shell(scratch.path(), command);
    EXPECT_EQ(again.status, 0) << again.errors;
    std::string const rows = "SELECT v.image_path, v.label, v.sha1, f.path, f.name_field, f.size, f.date, f.time"
                             " FROM volume AS v JOIN file AS f ON f.volume_id = v.id ORDER BY v.image_path, f.path";
    EXPECT_EQ(catalogue_rows(scratch / "box.db", rows), catalogue_rows(scratch / "clean.db", rows));
    EXPECT_EQ(catalogue_rows(scratch / "box.db", "SELECT count(*) FROM volume"), "50\n");
    EXPECT_EQ(checksums(scratch), before);
}

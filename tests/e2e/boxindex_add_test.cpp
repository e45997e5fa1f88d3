// boxindex add over images made at test time: every file of every directory with the
// fields the directory entry stores, the volume's label, serial number and file system
// for each kind of volume, the bytes of a code-page name beside its text, and content
// that is catalogued already left as it is.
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

// A box's diskette: files at the top, in a subdirectory and one below it, a long name,
// a name stored in lower case, a stored date and the read-only and hidden attributes.
void put_diskette_files(ScratchDir const& scratch, std::string const& folder)
{
    // Creating OLD also creates UTILS, so later writes find both parent folders. The tests count
    // on this set: six files, two of them below the top.
    fs::create_directories(scratch / folder / "UTILS" / "OLD");
    write_file(scratch / folder / "README", "read me\r\n");
    write_file(scratch / folder / "PKZIP.EXE", std::string(3000, 'z'));
    write_file(scratch / folder / "Long File Name.txt", "long\r\n");
    write_file(scratch / folder / "lower.txt", "lower\r\n");
    write_file(scratch / folder / "UTILS" / "LIST.COM", "list");
    write_file(scratch / folder / "UTILS" / "OLD" / "LIST1.COM", "list 1");
    // The dates are set after the writes, because writing a file renews its modification time.
    // Both times have even seconds, since a FAT entry stores time in steps of two seconds and an
    // odd value would not come back unchanged. The long name is quoted so that the shell keeps it
    // as one argument.
    shell(scratch.path(), "touch -d '1991-03-17 12:34:56' " + folder + "/README && touch -d '1989-11-02 08:05:10' "
            + folder + "/PKZIP.EXE " + folder + "/'Long File Name.txt' " + folder + "/lower.txt " + folder
            + "/UTILS/LIST.COM " + folder + "/UTILS/OLD/LIST1.COM");
}

// A null long_name is shown as "-", which tells a file with no long name from one whose name is
// empty. The order by path compares bytes, so "lower.txt" comes after every upper-case name.
std::string const file_columns = "SELECT path, name_field, coalesce(long_name, '-'), size, date, time, attributes"
                                 " FROM file ORDER BY path";

}

TEST(BoxindexAdd, FatImageGivesEveryFileOfEveryDirectoryWithItsStoredFields)
{
    ScratchDir scratch;
    put_diskette_files(scratch, "src");
    make_fat_image(scratch.path(), "SW7.img", "src", "-v SHARE7");
    // The attributes are changed inside the image, so this must come before the add. PKZIP.EXE
    // then reads 35: archive 32, hidden 2 and read-only 1. The other files keep 32.
    shell(scratch.path(), "mattrib -i SW7.img +r +h ::/PKZIP.EXE");
    RunResult run = boxindex(scratch, { "add", "box.db", "SW7.img" });
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.output, "1 image, 6 files (2 in subdirectories), 0 described by 0 lists, 0 images refused\r\n");
    // The name field is padded to eight and three characters around a dot, so "PKZIP" takes three
    // spaces. The lower-case "lower.txt" has no long name, and its case shows in the name field.
    EXPECT_EQ(catalogue_rows(scratch / "box.db", file_columns),
        "Long File Name.txt|LONGFI~1.TXT|Long File Name.txt|6|1989-11-02|08:05:10|32\n"
        "PKZIP.EXE|PKZIP   .EXE|-|3000|1989-11-02|08:05:10|35\n"
        "README|README  .   |-|9|1991-03-17|12:34:56|32\n"
        "UTILS/LIST.COM|LIST    .COM|-|4|1989-11-02|08:05:10|32\n"
        "UTILS/OLD/LIST1.COM|LIST1   .COM|-|6|1989-11-02|08:05:10|32\n"
        "lower.txt|lower   .txt|-|7|1989-11-02|08:05:10|32\n");
}

TEST(BoxindexAdd, EachKindOfVolumeGivesItsLabelSerialAndFileSystem)
{
    ScratchDir scratch;
    put_diskette_files(scratch, "src");
    make_fat_image(scratch.path(), "LABELLED.IMA", "src", "-v SHARE7 -N 1a2b3c4d");
    // This image has neither files nor a label, so its row must show a count of 0 and take its
    // name from the image name.
    make_fat_image(scratch.path(), "EMPTY", "", "-N 00000001");
    // A FAT16 volume without a label: its boot sector holds "NO NAME".
    shell(scratch.path(), "mformat -C -T 40960 -h 4 -s 32 -N 0badf00d -i BIG.vfd :: && cd src && mcopy -s -m -i ../BIG.vfd * ::");
    make_iso_image(scratch.path(), "CDROM.iso", "src", "SHARECD");
    // The rows below are ordered by volume id and follow the order of these arguments, so a change
    // here means moving the expected rows too.
    RunResult run = boxindex(scratch, { "add", "box.db", "LABELLED.IMA", "EMPTY", "BIG.vfd", "CDROM.iso", "src" });
    EXPECT_EQ(run.status, 0) << run.errors;
    // A null serial is tested before formatting, since printf would turn it into 00000000. The ISO
    // image and the plain folder have no serial and give "-", while EMPTY's serial of 1 gives
    // 00000001.
    EXPECT_EQ(catalogue_rows(scratch / "box.db",
                  "SELECT image_name, coalesce(label, '-'), CASE WHEN serial IS NULL THEN '-' ELSE printf('%08X', serial) END, file_system, name,"
                  " (SELECT count(*) FROM file WHERE volume_id = volume.id) FROM volume ORDER BY id"),
        "LABELLED|SHARE7|1A2B3C4D|FAT12|SHARE7|6\n"
        "EMPTY|-|00000001|FAT12|EMPTY|0\n"
        "BIG|-|0BADF00D|FAT16|BIG|6\n"
        "CDROM|SHARECD|-|ISO 9660|SHARECD|6\n"
        "src|-|-|folder|src|6\n");
    // Joliet names are the long names; the name field is cut from them.
    EXPECT_EQ(catalogue_rows(scratch / "box.db",
                  "SELECT path, name_field, coalesce(long_name, '-'), size FROM file"
                  " WHERE volume_id = (SELECT id FROM volume WHERE image_name = 'CDROM') ORDER BY path"),
        "Long File Name.txt|Long Fil.txt|Long File Name.txt|6\n"
        "PKZIP.EXE|PKZIP   .EXE|-|3000\n"
        "README|README  .   |-|9\n"
        "UTILS/LIST.COM|LIST    .COM|-|4\n"
        "UTILS/OLD/LIST1.COM|LIST1   .COM|-|6\n"
        "lower.txt|lower   .txt|-|7\n");
}

TEST(BoxindexAdd, CodePageNameKeepsItsBytesBesideTheTextOfTheCharset)
{
    ScratchDir scratch;
    make_fat_image(scratch.path(), "SW8.img", "");
    // É is 0x90 in code page 850, which mtools writes short names in, as in code page 437.
    write_file(scratch / "CAFÉ.TXT", "x");
    shell(scratch.path(), "mcopy -i SW8.img CAFÉ.TXT ::");
    EXPECT_EQ(boxindex(scratch, { "add", "box.db", "SW8.img" }).status, 0);
    EXPECT_EQ(boxindex(scratch, { "add", "--charset", "latin1", "latin.db", "SW8.img" }).status, 0);
    // The bytes are 43 41 46 90, four spaces (20), the dot (2E) and 54 58 54: twelve in all, with
    // É still the single byte 90. The join has no condition and gives one row only because the
    // database holds one volume with one file.
    EXPECT_EQ(catalogue_rows(scratch / "box.db", "SELECT name_field, hex(name_field_bytes), path, charset FROM file, volume"),
        "CAFÉ    .TXT|43414690202020202E545854|CAFÉ.TXT|cp437\n");
    // The same byte read as latin1 is the control character U+0090, which is C2 90 in UTF-8.
    EXPECT_EQ(catalogue_rows(scratch / "latin.db", "SELECT name_field, charset FROM file, volume"),
        "CAF\xc2\x90    .TXT|latin1\n");
    // An unknown charset must end the run with status 2 before a database is created, which the
    // last check confirms.
    RunResult unknown = boxindex(scratch, { "add", "--charset", "ebcdic", "other.db", "SW8.img" });
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.errors, "boxindex: cannot use charset ebcdic: not one of cp437, cp850, latin1, utf-8\n");
    EXPECT_FALSE(fs::exists(scratch / "other.db"));
}

TEST(BoxindexAdd, ContentCataloguedAlreadyIsLeftAsItIsAndReplaceTakesTheNewScan)
{
    ScratchDir scratch;
    put_diskette_files(scratch, "src");
    make_fat_image(scratch.path(), "SW7.img", "src", "-v SHARE7");
    shell(scratch.path(), "cp SW7.img COPY.img");
    // The duplicate is met within a single run: COPY.img has the bytes of SW7.img, so it is
    // reported under the label SHARE7, left out of the totals, and the status stays 0.
    RunResult first = boxindex(scratch, { "add", "box.db", "SW7.img", "COPY.img" });
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.output,
        "COPY.img: already in the catalogue as SHARE7, left as it is\r\n"
        "1 image, 6 files (2 in subdirectories), 0 described by 0 lists, 0 images refused\r\n");
    // The file count covers the whole catalogue, so files left behind by a replaced volume would
    // show as 12 instead of 6.
    std::string const volumes = "SELECT image_path, sha1, (SELECT count(*) FROM file) FROM volume";
    std::string before = catalogue_rows(scratch / "box.db", volumes);
    RunResult again = boxindex(scratch, { "add", "box.db", "SW7.img" });
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(catalogue_rows(scratch / "box.db", volumes), before);
    RunResult replaced = boxindex(scratch, { "add", "--replace", "box.db", "COPY.img" });
    EXPECT_EQ(replaced.status, 0);
    EXPECT_EQ(replaced.output, "1 image, 6 files (2 in subdirectories), 0 described by 0 lists, 0 images refused\r\n");
    RunResult sha1sum = run_shell(scratch.path(), "sha1sum SW7.img | cut -c1-40");
    // One row with the new path shows that the copy took the place of the first volume. The hash
    // of SW7.img serves for both, as their bytes are equal, and substr drops the newline after the
    // 40 digits.
    EXPECT_EQ(catalogue_rows(scratch / "box.db", volumes), "COPY.img|" + sha1sum.output.substr(0, 40) + "|6\n");
}

TEST(BoxindexAdd, ProgressLineRewritesItselfOnATerminalOnly)
{
    ScratchDir scratch;
    put_diskette_files(scratch, "src");
    make_fat_image(scratch.path(), "SW7.img", "src", "-v SW7");
    // The label and serial differ from those of SW7.img, so the two images are not the same
    // content and both are counted, giving 12 files.
    make_fat_image(scratch.path(), "SW8.img", "src", "-v SW8 -N 00000008");
    std::string const add = tool_path("boxindex").string() + " add";
    // script(1) gives the run a terminal for its three streams.
    RunResult terminal = run_shell(scratch.path(), "script -qec '" + add + " box.db SW7.img SW8.img' /dev/null");
    EXPECT_EQ(terminal.status, 0);
    EXPECT_NE(terminal.output.find("\r2/2 images  12 files"), std::string::npos) << escaped(terminal.output);
    // The carriage return and the erase-line sequence clear the progress text before the summary
    // is written in its place.
    EXPECT_NE(terminal.output.find("\r\x1b[K2 images, 12 files"), std::string::npos) << escaped(terminal.output);
    // Both images are catalogued by now, so --replace is needed to have them scanned again. The
    // check looks for "images" with two spaces, which the progress line has and the summary, with
    // its comma, does not.
    RunResult quiet = run_shell(scratch.path(), "script -qec '" + add + " --quiet --replace box.db SW7.img SW8.img' /dev/null");
    EXPECT_EQ(quiet.output.find("images  "), std::string::npos) << escaped(quiet.output);
    RunResult off_terminal = run_shell(scratch.path(), add + " --replace box.db SW7.img SW8.img");
    EXPECT_EQ(off_terminal.errors, "");
}

TEST(BoxindexAdd, NamesNotValidInTheirCharsetAreCountedAndKeptAsRead)
{
    ScratchDir scratch;
    fs::create_directories(scratch / "folder");
    // In UTF-8 the byte E9 opens a three-byte sequence, but a dot follows, so the name is invalid.
    // The text shows U+FFFD (EF BF BD) in its place, while path_bytes keeps E9.
    write_file(scratch / "folder" / "CAF\xe9.TXT", "latin-1 name on a UTF-8 host");
    RunResult run = boxindex(scratch, { "add", "box.db", "folder" });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "boxindex: warning: 1 name is not valid utf-8: kept as read, shown with U+FFFD\n");
    EXPECT_EQ(catalogue_rows(scratch / "box.db", "SELECT path, hex(path_bytes) FROM file"),
        "CAF\xef\xbf\xbd.TXT|434146E92E545854\n");
}

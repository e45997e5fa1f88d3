// boxindex add reading inside the images: the archives of each kind the archivers here
// write, each with its FILE_ID.DIZ, on a FAT image; checksums beside those of crc32,
// md5sum and sha1sum; the archives that cannot be read; and IMD and TeleDisk images
// giving the rows of the raw image they were made from.
#include "tests/support/archive_fixtures.h"
#include "tests/support/boxindex_run.h"
#include "tests/support/diskette_images.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace suite_test;

namespace {

// Seven characters of mark and 121 spaces make 128 bytes, the length of a SAUCE record. It must
// stay defined above described, whose initialiser copies it into a description.
std::string const sauce = "SAUCE00" + std::string(121, ' ');

// Each archive, its description member as stored, and the description's text once
// decoded from CP437 (box drawing included).
struct Described {
    std::string name;
    ArchiveKind kind;
    std::string diz_name;
    std::string diz;
    std::string text;
};

// The rows stand in no sorted order, so a test that compares them with sorted rows must sort a
// copy first. Where a description holds byte 0x1A, text stops just before it: the end-of-file mark
// and the SAUCE record after it are not part of the expected text.
std::vector<Described> const described = {
    { "STORED.ZIP", ArchiveKind::zip_stored, "FILE_ID.DIZ", "Stored program\r\n", "Stored program\r\n" },
    { "SAUCE.ZIP", ArchiveKind::zip_deflated, "FILE_ID.DIZ", "With SAUCE\r\n\x1a" + sauce, "With SAUCE\r\n" },
    { "LOWER.LZH", ArchiveKind::lha, "file_id.diz", "Lower-case name\r\n", "Lower-case name\r\n" },
    { "BOXES.ARJ", ArchiveKind::arj, "FILE_ID.DIZ", "\xc9\xcd\xbb\r\n\xba\xdb\xba\r\n\xc8\xcd\xbc\r\n",
        "\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97\r\n\xe2\x95\x91\xe2\x96\x88\xe2\x95\x91\r\n\xe2\x95\x9a\xe2\x95\x90\xe2\x95\x9d\r\n" },
    { "OLDEST.ARC", ArchiveKind::arc, "FILE_ID.DIZ", "An ARC archive\r\n\x1a", "An ARC archive\r\n" },
    { "SEVEN.7Z", ArchiveKind::seven_zip, "FILE_ID.DIZ", "Seven\r\n", "Seven\r\n" },
};

// A diskette of one archive of each kind, a damaged one, one that is no archive, and a
// plain file.
void put_archives(ScratchDir const& scratch)
{
    fs::create_directories(scratch / "src");
    for (Described const& archive : described) {
        // The description goes in first and the program second, an order the checksum test relies
        // on when it asks unar for members 0 and 1. Putting the archive's name into PROGRAM.EXE
        // makes that member differ from archive to archive, so a checksum filed under the wrong
        // archive shows.
        write_file(scratch / "src" / archive.name,
            make_archive(archive.kind, { { archive.diz_name, archive.diz }, { "PROGRAM.EXE", "MZ" + archive.name } }));
    }
    std::string noise;
    // A linear congruential generator with a fixed seed gives the same bytes on each run, the
    // 32-bit state wrapping on overflow. The top byte is taken because the low bits of such a
    // generator repeat soon: state 7 gives 0x00, the next state 3429651764 gives 0xCC. Bytes like
    // these hardly deflate, so the archive stays large enough for a cut through its middle to fall
    // inside the member's data.
    for (std::uint32_t at = 0, state = 7; at < 30000; ++at, state = state * 1103515245 + 12345)
        noise += static_cast<char>(state >> 24);
    std::string whole = make_archive(ArchiveKind::zip_deflated, { { "NOISE.BIN", noise } });
    // A ZIP keeps its central directory at the end, so the first half has lost it as well as the
    // rest of the member.
    write_file(scratch / "src" / "HALF.ZIP", whole.substr(0, whole.size() / 2));
    write_file(scratch / "src" / "LETTER.ZIP", "Dear collector, this is no archive.\r\n");
    write_file(scratch / "src" / "README.TXT", "Read me.\r\n");
}

// The checksums the shell's tools give for every file of a folder, as "name|crc32|md5|sha1".
std::string tool_checksums(fs::path const& folder)
{
    // The file goes to md5sum and sha1sum on standard input and cut keeps the first field, so no
    // file name gets into the sums. The unquoted list is split at blanks, so names in the folder
    // must have none. Rows come in the order of sort, which has to agree with the ORDER BY of the
    // query they are compared with.
    RunResult result = run_shell(folder,
        "for f in $(ls | sort); do printf '%s|%s|%s|%s\\n' \"$f\" \"$(crc32 \"$f\")\" "
        "\"$(md5sum < \"$f\" | cut -d' ' -f1)\" \"$(sha1sum < \"$f\" | cut -d' ' -f1)\"; done");
    return result.output;
}

}

// The expected values come from two sides: descriptions from the table above, checksums from
// command-line tools run on files taken out of the image again by mcopy and unar.
TEST(BoxindexInside, EveryKindGivesItsMembersDescriptionAndChecksums)
{
    ScratchDir scratch;
    put_archives(scratch);
    make_fat_image(scratch.path(), "BOX.img", "src", "-v ARCHIVES");
    RunResult run = boxindex(scratch, { "add", "box.db", "BOX.img" });
    EXPECT_EQ(run.status, 0);
    // The two are HALF.ZIP and LETTER.ZIP. An archive that cannot be read is only a warning and
    // the status stays 0, unlike an image that cannot be read, which gives status 1.
    EXPECT_EQ(run.errors, "boxindex: warning: 2 archives could not be read (2 ZIP): damaged, or not archives despite"
                          " their names; their files are catalogued without members\n");
    fs::path const db = scratch / "box.db";

    // The description of each archive, its bytes as cleaned and its text as decoded.
    std::vector<Described> by_path = described;
    std::sort(by_path.begin(), by_path.end(), [](Described const& a, Described const& b) { return a.name < b.name; });
    std::string expected_descriptions;
    for (Described const& archive : by_path) {
        // Without a 0x1A, find gives npos and substr keeps the whole description. For SAUCE.ZIP it
        // keeps "With SAUCE" and its line end, so the row ends in 12. The length is that of the
        // CP437 bytes, not of the decoded text: BOXES.ARJ counts 15 bytes where its UTF-8 text
        // takes 33.
        std::string bytes = archive.diz.substr(0, archive.diz.find('\x1a'));
        expected_descriptions += archive.name + "|" + archive.diz_name + "|" + archive.text + "|"
            + std::to_string(bytes.size()) + "\n";
    }
    std::string descriptions = catalogue_rows(db,
        "SELECT f.path, d.member_path, d.text, length(d.bytes) FROM archive_description AS d"
        " JOIN file AS f ON f.id = d.file_id ORDER BY f.path");
    EXPECT_EQ(descriptions, expected_descriptions);
    EXPECT_EQ(catalogue_rows(db, "SELECT count(*) FROM archive_description AS d WHERE d.bytes = CAST(d.text AS BLOB)"),
        "5\n"); // all but the box drawing are ASCII
    // A NULL format is shown as a dash, so the two unreadable ZIPs must look just like README.TXT:
    // catalogued as files, with no format and no members.
    EXPECT_EQ(catalogue_rows(db, "SELECT path, coalesce(archive_format, '-'), (SELECT count(*) FROM member"
                                 " WHERE file_id = file.id) FROM file ORDER BY path"),
        "BOXES.ARJ|ARJ|2\nHALF.ZIP|-|0\nLETTER.ZIP|-|0\nLOWER.LZH|LZH|2\nOLDEST.ARC|ARC|2\nREADME.TXT|-|0\n"
        "SAUCE.ZIP|ZIP|2\nSEVEN.7Z|7Z|2\nSTORED.ZIP|ZIP|2\n");

    // Checksums of the image, of every file and of every member, beside the tools'.
    shell(scratch.path(), "mkdir files && mcopy -n -i BOX.img '::*' files/");
    EXPECT_EQ(catalogue_rows(db, "SELECT path, crc32, md5, sha1 FROM file ORDER BY path"), tool_checksums(scratch / "files"));
    // The image gets a folder of its own because tool_checksums gives a row for everything it
    // finds in a folder, and one row is expected here.
    shell(scratch.path(), "mkdir image && cp BOX.img image/");
    EXPECT_EQ(catalogue_rows(db, "SELECT image_path, crc32, md5, sha1 FROM volume"), tool_checksums(scratch / "image"));
    // Members are written as archive name, dot and index, such as BOXES.ARJ.0 for the description
    // and BOXES.ARJ.1 for the program. The two ZIPs without members are skipped, as the catalogue
    // has no rows to set beside them.
    shell(scratch.path(), "mkdir members && cd members && for f in ../files/*.ZIP ../files/*.LZH ../files/*.ARJ"
                          " ../files/*.ARC ../files/*.7Z; do b=$(basename $f); case $b in HALF.ZIP|LETTER.ZIP) continue;; esac;"
                          " unar -q -o - -i $f 0 > $b.0; unar -q -o - -i $f 1 > $b.1; done");
    // Taking the lowest member id of the same file from each id gives 0 and 1, the indexes unar
    // was asked for. This holds as long as members get consecutive ids in archive order.
    std::string members = catalogue_rows(db,
        "SELECT f.path || '.' || (m.id - (SELECT min(id) FROM member WHERE file_id = f.id)), m.crc32, m.md5, m.sha1"
        " FROM member AS m JOIN file AS f ON f.id = m.file_id ORDER BY 1");
    EXPECT_EQ(members, tool_checksums(scratch / "members"));
}

// The example box's archives are real ones of the old formats, so boxindex add of its
// diskettes reads every member and warns of nothing.
TEST(BoxindexInside, TheExampleBoxsArchivesAreReadWhole)
{
    ScratchDir scratch;
    fs::path const diskettes = fs::path(SUITE_SOURCE_DIR) / "examples" / "diskettes";
    // The diskettes are named by paths into the source tree and read there, while the catalogue
    // goes to the scratch folder.
    RunResult run = boxindex(scratch, { "add", "box.db", (diskettes / "SW7").string(), (diskettes / "SW8").string() });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(catalogue_rows(scratch / "box.db",
                  "SELECT f.path, f.archive_format, m.path, m.size, m.date FROM member AS m"
                  " JOIN file AS f ON f.id = m.file_id ORDER BY f.path"),
        "DISKCAT.ZIP|ZIP|DISKCAT.DOC|16|1987-03-17 12:00:00\nLABELER.ARC|ARC|LABELER.DOC|58|1989-06-30 12:00:00\n");
}

TEST(BoxindexInside, ImdAndTeleDiskImagesGiveTheRowsOfTheirRawImage)
{
    ScratchDir scratch;
    put_archives(scratch);
    make_fat_image(scratch.path(), "RAW.img", "src", "-v SAME -N 12345678");
    // Both conversions start from RAW.img, so a difference between the rows can only come from the
    // conversion or from how boxindex reads the format.
    shell(scratch.path(), "dsktrans -otype imd RAW.img RAW.imd >/dev/null 2>&1 && dsktrans -otype tele RAW.img RAW.td0 >/dev/null 2>&1");
    std::string const imd_before = read_file(scratch / "RAW.imd");
    RunResult run = boxindex(scratch, { "add", "box.db", "RAW.img", "RAW.imd", "RAW.td0" });
    EXPECT_EQ(run.status, 0) << run.errors;
    fs::path const db = scratch / "box.db";
    // The text ends inside an open quote, and each use adds the image name and closes it. The
    // image's own checksum is left out, since the three files differ in their bytes; the checksums
    // of files and members must agree.
    std::string const rows_of = "SELECT v.label, v.serial, v.file_system, f.path, f.size, f.date, f.time, f.attributes,"
                                " f.sha1, coalesce(f.archive_format, ''), (SELECT group_concat(m.path || ':' || m.sha1)"
                                " FROM member AS m WHERE m.file_id = f.id) FROM file AS f JOIN volume AS v"
                                " ON v.id = f.volume_id WHERE v.image_path = '";
    std::string raw = catalogue_rows(db, rows_of + "RAW.img' ORDER BY f.path");
    // Without this check three empty results would count as equal and the test would pass on
    // nothing.
    EXPECT_NE(raw, "");
    EXPECT_EQ(catalogue_rows(db, rows_of + "RAW.imd' ORDER BY f.path"), raw);
    EXPECT_EQ(catalogue_rows(db, rows_of + "RAW.td0' ORDER BY f.path"), raw);
    // Compared inside EXPECT_TRUE so that a failure does not print two whole binary images.
    EXPECT_TRUE(read_file(scratch / "RAW.imd") == imd_before);

    // A cut IMD is refused as a damaged image is; the run goes on.
    write_file(scratch / "CUT.imd", imd_before.substr(0, imd_before.size() / 4));
    RunResult cut = boxindex(scratch, { "add", "box.db", "CUT.imd" });
    EXPECT_EQ(cut.status, 1);
    EXPECT_TRUE(cut.errors.starts_with("boxindex: cannot read CUT.imd: ")) << cut.errors;
}

TEST(BoxindexInside, HostileArchivesCostNoMoreThanTheLimits)
{
    ScratchDir scratch;
    fs::create_directories(scratch / "src");
    std::vector<File> many;
    for (int at = 0; at < 10000; ++at) {
        std::string number = std::to_string(at);
        many.push_back(File { "M" + number, number });
    }
    write_file(scratch / "src" / "MANY.ZIP", stored_zip(many));
    // 4ull << 30 is 4294967296, the size expected in the catalogue below, and needs the suffix
    // because it does not fit an int. 300ull << 20 is 314572800, above the limit of 256 MiB, which
    // is 268435456.
    write_file(scratch / "src" / "BOMB.ZIP", zip_claiming("ZEROS.BIN", 4ull << 30, 300ull << 20));
    // A member path that climbs out and one from the root.
    write_file(scratch / "src" / "CLIMB.ZIP", stored_zip({ { "../../ESCAPE.TXT", "up" }, { "/ROOT.TXT", "root" } }));
    // MANY.ZIP needs a large diskette: the fixed ZIP headers alone take 30 + 46 bytes a member,
    // 760000 bytes for 10000 members.
    shell(scratch.path(), "mformat -C -f 2880 -v HOSTILE -i HOSTILE.img :: && mcopy -i HOSTILE.img src/* ::");
    RunResult run = boxindex(scratch, { "add", "box.db", "HOSTILE.img" });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "boxindex: warning: 1 archive read only in part: past the limit of 256 MiB unpacked or"
                          " 100000 members\n");
    // The third column counts members without a checksum: ZEROS.BIN, stopped at the limit, keeps
    // its row and its size but has no sha1. MANY.ZIP stays under the 100000 members and is read
    // whole, its longest contents being four digits, as in "9999".
    EXPECT_EQ(catalogue_rows(scratch / "box.db", "SELECT f.path, count(m.id), sum(m.sha1 IS NULL), max(m.size)"
                                                 " FROM file AS f LEFT JOIN member AS m ON m.file_id = f.id"
                                                 " GROUP BY f.id ORDER BY f.path"),
        "BOMB.ZIP|1|1|4294967296\nCLIMB.ZIP|2|0|4\nMANY.ZIP|10000|0|4\n");
    EXPECT_FALSE(fs::exists(scratch.path().parent_path() / "ESCAPE.TXT"));
}

TEST(BoxindexInside, WithoutUnarTheKindsLeftUnreadAreNamed)
{
    ScratchDir scratch;
    put_archives(scratch);
    make_fat_image(scratch.path(), "BOX.img", "src");
    // The empty search path hides lsar and unar from boxindex, which is itself started by the path
    // tool_path gives. The image is made before this, while the mtools can still be found.
    RunResult run = run_shell(scratch.path(), "PATH=/nonexistent " + tool_path("boxindex").string() + " add box.db BOX.img");
    EXPECT_EQ(run.status, 0);
    // The two ZIPs counted are again HALF.ZIP and LETTER.ZIP; the LZH, the 7Z and the other ZIPs
    // are not among those left unread.
    EXPECT_EQ(run.errors,
        "boxindex: warning: 4 archives left unread (1 ARC, 1 ARJ, 2 ZIP): libarchive cannot read them and lsar and"
        " unar (Debian package unar), which read ARC, ARJ, ZOO, PAK and ZIPs of the old methods, are not installed\n");
    EXPECT_EQ(catalogue_rows(scratch / "box.db", "SELECT count(*) FROM file"), "9\n");
}

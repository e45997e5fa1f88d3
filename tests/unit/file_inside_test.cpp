// What is read inside one file: which reader takes an archive, which member describes
// it, and what a run says of the archives it could not read.
#include "boxindex/checksums.h"
#include "boxindex/file_inside.h"

#include "tests/support/archive_fixtures.h"

#include <gtest/gtest.h>

using suite_test::ArchiveKind;
using suite_test::File;

TEST(FileInside, AnArchiveGivesItsMembersAndTheDescriptionOfFirstRank)
{
    struct Row {
        std::string_view name;
        ArchiveKind kind;
        std::vector<File> files;
        std::optional<std::string> description;
        std::string_view extension {}; // the kind's own when empty
    };
    Row const rows[] = {
        { "FILE_ID.DIZ before DESC.SDI", ArchiveKind::zip_deflated,
            { { "DESC.SDI", "second" }, { "FILE_ID.DIZ", "first\r\n\x1a" }, { "A.EXE", "MZ" } }, "first\r\n" },
        { "lower-case name", ArchiveKind::arj, { { "file_id.diz", "lower\r\n" }, { "A.EXE", "MZ" } }, "lower\r\n" },
        { "in a folder it is no description", ArchiveKind::zip_stored,
            { { "DOCS/FILE_ID.DIZ", "deep" }, { "A.EXE", "MZ" } }, std::nullopt },
        { "empty once cleaned", ArchiveKind::lha, { { "FILE_ID.DIZ", "\x1a" }, { "A.EXE", "MZ" } }, std::nullopt },
        // PAK extends ARC's format with methods of its own, which no archiver here writes:
        // an ARC under PAK's name shows that such a file reaches unar, which reads them.
        { "PAK", ArchiveKind::arc, { { "FILE_ID.DIZ", "packed\r\n" }, { "A.EXE", "MZ" } }, "packed\r\n", ".PAK" },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        std::string archive = suite_test::make_archive(row.kind, row.files);
        boxindex::InsideCounts counts;
        std::string name = "SAMPLE";
        name += row.extension.empty() ? suite_test::archive_extension(row.kind) : row.extension;
        boxindex::FileInside inside = boxindex::look_inside(name, archive, {}, counts);
        EXPECT_EQ(inside.checksums.sha1, boxindex::checksums_of(archive).sha1);
        ASSERT_TRUE(inside.archive_format.has_value());
        EXPECT_EQ(inside.members.size(), row.files.size());
        ASSERT_EQ(inside.description.has_value(), row.description.has_value());
        if (row.description) {
            EXPECT_EQ(inside.description->bytes, *row.description);
        }
        EXPECT_TRUE(boxindex::inside_warnings(counts, {}).empty());
    }
}

TEST(FileInside, ArchivesNotReadAreCountedByFormat)
{
    // Bytes that do not compress, so that half the archive ends inside the member's data.
    std::string noise;
    for (std::uint32_t at = 0, state = 1; at < 20000; ++at, state = state * 1103515245 + 12345)
        noise += static_cast<char>(state >> 24);
    std::string zip = suite_test::make_archive(ArchiveKind::zip_deflated, { { "A.BIN", noise } });
    std::string arc = suite_test::make_archive(ArchiveKind::arc, { { "A.TXT", "a" } });
    boxindex::InsideSettings without_unar;
    without_unar.unar_present = false;
    boxindex::InsideCounts counts;
    EXPECT_TRUE(boxindex::look_inside("HALF.ZIP", zip.substr(0, zip.size() / 2), {}, counts).members.empty());
    EXPECT_TRUE(boxindex::look_inside("TEXT.ARJ", "not an archive", {}, counts).members.empty());
    EXPECT_TRUE(boxindex::look_inside("OLD.ARC", arc, without_unar, counts).members.empty());
    EXPECT_FALSE(boxindex::look_inside("README.TXT", "text", {}, counts).archive_format.has_value());
    boxindex::ArchiveLimits limits;
    limits.members = 0;
    boxindex::InsideSettings no_members;
    no_members.limits = limits;
    EXPECT_TRUE(boxindex::look_inside("FULL.ZIP", zip, no_members, counts).members.empty());
    std::vector<std::string> expected = {
        "1 archive left unread (1 ARC): libarchive cannot read them and lsar and unar (Debian package unar), which read"
        " ARC, ARJ, ZOO, PAK and ZIPs of the old methods, are not installed",
        "2 archives could not be read (1 ARJ, 1 ZIP): damaged, or not archives despite their names; their files are"
        " catalogued without members",
        "1 archive read only in part: past the limit of 256 MiB unpacked or 0 members",
    };
    EXPECT_EQ(boxindex::inside_warnings(counts, limits), expected);
}

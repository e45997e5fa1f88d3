// Archive members read in memory through libarchive: what each kind gives, what it
// leaves to the other reader, and the limits that bound a hostile archive.
#include "boxindex/archive_reader.h"
#include "boxindex/checksums.h"

#include "tests/support/sample_archive.h"

#include <gtest/gtest.h>

using suite_test::ArchiveKind;
using suite_test::File;
using suite_test::keep_diz;

namespace {

// The manual stands in a subfolder, so a path with a separator is tested too. The description file
// is at index 1, which the check of the kept contents relies on.
std::vector<File> const sample_files = suite_test::sample_archive_files("DOCS/MANUAL.DOC");

// Looks a member up by path, so the tests do not depend on the order in which an archive lists its
// members. The pointer leads into the listing and is good only as long as that lives; null means
// no such member.
boxindex::Member const* find_member(boxindex::ArchiveListing const& listing, std::string_view path)
{
    for (boxindex::Member const& member : listing.members) {
        if (member.path.bytes == path)
            return &member;
    }
    return nullptr;
}

}

TEST(ArchiveReader, ReadsEveryMemberOfTheKindsItKnows)
{
    struct Row {
        ArchiveKind kind;
        std::string_view format;
        bool stores_crc32;
    };
    // For LHA no stored CRC-32 is expected, though the checksums worked out from the contents are
    // still checked.
    constexpr Row rows[] = {
        { ArchiveKind::zip_stored, "ZIP", true },
        { ArchiveKind::zip_deflated, "ZIP", true },
        { ArchiveKind::lha, "LHA", false },
        { ArchiveKind::seven_zip, "7Z", true },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(suite_test::archive_kind_name(row.kind));
        std::string archive = suite_test::make_archive(row.kind, sample_files);
        boxindex::ArchiveListing listing = boxindex::read_archive_in_memory(archive, {}, keep_diz);
        ASSERT_EQ(listing.outcome, boxindex::ArchiveOutcome::read) << listing.cause;
        EXPECT_EQ(listing.format, row.format);
        ASSERT_EQ(listing.members.size(), sample_files.size());
        for (File const& file : sample_files) {
            SCOPED_TRACE(file.name);
            boxindex::Member const* member = find_member(listing, file.name);
            // Must stop the test here, since the lines below use the pointer.
            ASSERT_NE(member, nullptr);
            boxindex::Checksums expected = boxindex::checksums_of(file.bytes);
            EXPECT_EQ(member->size, file.bytes.size());
            EXPECT_EQ(member->date, suite_test::archive_member_date);
            EXPECT_EQ(member->checksums.crc32, expected.crc32);
            EXPECT_EQ(member->checksums.md5, expected.md5);
            EXPECT_EQ(member->checksums.sha1, expected.sha1);
            // stored_crc is what the archive itself records, kept apart from the crc32 computed
            // from the contents; it is empty where the kind gives none.
            EXPECT_EQ(member->stored_crc, row.stores_crc32 ? expected.crc32 : "");
        }
        // Of the three members only the one keep_diz accepts has its contents kept, byte for byte,
        // with the Ctrl-Z at its end.
        ASSERT_EQ(listing.kept.size(), 1u);
        EXPECT_EQ(listing.kept[0].path, "FILE_ID.DIZ");
        EXPECT_EQ(listing.kept[0].contents, sample_files[1].bytes);
        EXPECT_FALSE(listing.cut_at_byte_limit);
        EXPECT_FALSE(listing.cut_at_member_limit);
    }
}

// What libarchive cannot read is a failure with a cause, no members: the caller then
// asks unar.
TEST(ArchiveReader, LeavesWhatItCannotReadWithACause)
{
    // Both archives are whole here; the rows below cut them in half. A ZIP has its central
    // directory at the end, so the first half lacks it.
    std::string zip = suite_test::make_archive(ArchiveKind::zip_deflated, sample_files);
    std::string lha = suite_test::make_archive(ArchiveKind::lha, sample_files);
    struct Row {
        std::string_view name;
        std::string archive;
    };
    Row const rows[] = {
        { "arc", suite_test::make_archive(ArchiveKind::arc, sample_files) },
        { "arj", suite_test::make_archive(ArchiveKind::arj, sample_files) },
        { "zip of a method libarchive lacks", suite_test::make_archive(ArchiveKind::zip_deflate64, sample_files) },
        { "zip cut in half", zip.substr(0, zip.size() / 2) },
        { "lha cut in half", lha.substr(0, lha.size() / 2) },
        { "text named as an archive", "This is no archive at all.\r\n" },
        { "empty", "" },
    };
    // Every row must fail in the same way, with no members or kept contents left over from a part
    // that could be read, as in the cut archives.
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        boxindex::ArchiveListing listing = boxindex::read_archive_in_memory(row.archive, {}, keep_diz);
        EXPECT_EQ(listing.outcome, boxindex::ArchiveOutcome::failed);
        EXPECT_FALSE(listing.cause.empty());
        EXPECT_TRUE(listing.members.empty());
        EXPECT_TRUE(listing.kept.empty());
    }
}

TEST(ArchiveReader, AMemberClaimingFourGibibytesCostsNoMoreThanTheByteLimit)
{
    // 4 << 30 is 4294967296, one more than 32 bits can hold, so a size cut to 32 bits would show
    // as 0.
    constexpr std::uint64_t four_gib = 4ull << 30;
    std::string bomb = suite_test::zip_claiming("ZEROS.BIN", four_gib, 64ull << 20);
    boxindex::ArchiveLimits limits;
    // 8 << 20 is 8388608 bytes, far below the claimed size, so the limit is reached within this
    // one member.
    limits.bytes_read = 8ull << 20;
    boxindex::ArchiveListing listing = boxindex::read_archive_in_memory(bomb, limits, keep_diz);
    // Meeting the byte limit is not a failure: the listing counts as read, and the flag tells that
    // it was cut.
    ASSERT_EQ(listing.outcome, boxindex::ArchiveOutcome::read) << listing.cause;
    EXPECT_TRUE(listing.cut_at_byte_limit);
    ASSERT_EQ(listing.members.size(), 1u);
    // The size is the one the archive claims, not the number of bytes read, and the sha1 stays
    // empty rather than covering only part of the contents.
    EXPECT_EQ(listing.members[0].size, four_gib);
    EXPECT_EQ(listing.members[0].checksums.sha1, "");
}

TEST(ArchiveReader, TenThousandMembersAreReadAndOneMoreThanTheLimitIsNot)
{
    // The members are F0.TXT to F9999.TXT, each holding its own number, so their checksums tell
    // them apart.
    std::vector<File> files;
    for (int at = 0; at < 10000; ++at) {
        std::string number = std::to_string(at);
        files.push_back(File { "F" + number + ".TXT", number });
    }
    std::string zip = suite_test::stored_zip(files);
    boxindex::ArchiveLimits limits;
    // Exactly as many as the archive holds: reaching the limit without going past it must not set
    // the cut flag.
    limits.members = 10000;
    boxindex::ArchiveListing all = boxindex::read_archive_in_memory(zip, limits, keep_diz);
    ASSERT_EQ(all.outcome, boxindex::ArchiveOutcome::read) << all.cause;
    EXPECT_EQ(all.members.size(), 10000u);
    EXPECT_FALSE(all.cut_at_member_limit);
    // The last member holds "9999", so this shows that the contents were read right up to the end.
    EXPECT_EQ(all.members.back().checksums.md5, boxindex::checksums_of("9999").md5);
    // The same archive with a limit one lower: 9999 members are listed, one is left out, and the
    // flag must be set.
    limits.members = 9999;
    boxindex::ArchiveListing cut = boxindex::read_archive_in_memory(zip, limits, keep_diz);
    EXPECT_EQ(cut.members.size(), 9999u);
    EXPECT_TRUE(cut.cut_at_member_limit);
}

// Archive members through lsar and unar as child processes: the kinds libarchive leaves
// to them, what the children may write, and the limits on them.
#include "boxindex/checksums.h"
#include "boxindex/unar_reader.h"

#include "tests/support/sample_archive.h"

#include <cstdlib>
#include <gtest/gtest.h>

using suite_test::ArchiveKind;
using suite_test::File;
using suite_test::keep_diz;

namespace {

// Order matters here: the first test expects the one kept member to be sample_files[1].
std::vector<File> const sample_files = suite_test::sample_archive_files("MANUAL.DOC");

// TMPDIR set to a folder of the test's own while the object lives.
class TemporaryFolderHere {
public:
    // m_scratch is constructed before this body runs, so its path is ready when TMPDIR is pointed
    // at it. The environment belongs to the whole process and is inherited by the child programs
    // started while the object lives.
    TemporaryFolderHere()
    {
        char const* old = std::getenv("TMPDIR");
        // Copied at once, because the setenv below may invalidate the pointer getenv gave.
        m_saved = old != nullptr ? old : "";
        // Tells a TMPDIR that was set but empty from one that was not set; m_saved is "" in both
        // cases.
        m_had = old != nullptr;
        ::setenv("TMPDIR", m_scratch.path().c_str(), 1);
    }
    // Runs before m_scratch is destroyed, so TMPDIR has its former state again before the folder
    // object goes.
    ~TemporaryFolderHere()
    {
        if (m_had)
            ::setenv("TMPDIR", m_saved.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    suite_test::ScratchDir const& folder() const { return m_scratch; }

private:
    suite_test::ScratchDir m_scratch;
    std::string m_saved;
    bool m_had { false };
};

// A default-constructed iterator is the end, so equality means no entry at all. A path that does
// not exist throws, so a missing folder is not taken for an empty one.
bool is_empty_folder(std::filesystem::path const& path)
{
    return std::filesystem::directory_iterator(path) == std::filesystem::directory_iterator();
}

}

TEST(UnarReader, ReadsTheKindsLibarchiveLeaves)
{
    struct Row {
        ArchiveKind kind;
        std::string_view format;
        // Counted in hex digits: 4 for a 16-bit value, 8 for a 32-bit one.
        std::size_t crc_digits; // of the check value the format stores
    };
    constexpr Row rows[] = {
        { ArchiveKind::arc, "ARC", 4 },
        { ArchiveKind::arj, "ARJ", 8 },
        { ArchiveKind::zip_deflate64, "Zip", 8 },
        { ArchiveKind::lha, "LZH", 4 },
    };
    // One folder serves all rows and is looked at after each, so a leftover is told under the kind
    // that made it.
    TemporaryFolderHere temporary;
    for (Row const& row : rows) {
        SCOPED_TRACE(suite_test::archive_kind_name(row.kind));
        std::string archive = suite_test::make_archive(row.kind, sample_files);
        boxindex::ArchiveListing listing = boxindex::read_archive_with_unar(
            archive, suite_test::archive_extension(row.kind), {}, keep_diz, {});
        ASSERT_EQ(listing.outcome, boxindex::ArchiveOutcome::read) << listing.cause;
        EXPECT_EQ(listing.format, row.format);
        ASSERT_EQ(listing.members.size(), sample_files.size());
        for (boxindex::Member const& member : listing.members) {
            SCOPED_TRACE(member.path.bytes);
            // Looked up by name, since an archive may list its members in another order than
            // sample_files.
            auto file = std::find_if(sample_files.begin(), sample_files.end(),
                [&](File const& file) { return file.name == member.path.bytes; });
            ASSERT_NE(file, sample_files.end());
            boxindex::Checksums expected = boxindex::checksums_of(file->bytes);
            EXPECT_EQ(member.size, file->bytes.size());
            EXPECT_EQ(member.date, suite_test::archive_member_date);
            EXPECT_EQ(member.checksums.crc32, expected.crc32);
            EXPECT_EQ(member.checksums.md5, expected.md5);
            EXPECT_EQ(member.checksums.sha1, expected.sha1);
            EXPECT_EQ(member.stored_crc.size(), row.crc_digits);
            // Only an 8-digit value can be compared with the CRC-32 computed here; for ARC and LZH
            // the length is all that is tested.
            if (row.crc_digits == 8) {
                EXPECT_EQ(member.stored_crc, expected.crc32);
            }
        }
        ASSERT_EQ(listing.kept.size(), 1u);
        EXPECT_EQ(listing.kept[0].contents, sample_files[1].bytes);
        EXPECT_TRUE(is_empty_folder(temporary.folder().path()));
    }
}

// Names are the bytes the archive stores; no member is written anywhere, so "../" and
// absolute paths reach nothing, and the scratch folder is gone afterwards.
TEST(UnarReader, MemberPathsAreBytesAndReachNoFile)
{
    TemporaryFolderHere temporary;
    // The third name holds the bytes 8E 99, which are not valid UTF-8, so a reader that decoded or
    // replaced them would fail the comparison below.
    std::vector<File> const files = {
        { "../../ESCAPE.TXT", "up" },
        { "/ABSOLUTE.TXT", "root" },
        { "NAME\x8e\x99.TXT", "high bytes" },
    };
    boxindex::ArchiveListing listing = boxindex::read_archive_with_unar(
        suite_test::stored_zip(files), ".ZIP", {}, keep_diz, {});
    ASSERT_EQ(listing.outcome, boxindex::ArchiveOutcome::read) << listing.cause;
    ASSERT_EQ(listing.members.size(), files.size());
    // Compared by position: the members must come in the order they were stored.
    for (std::size_t at = 0; at < files.size(); ++at) {
        EXPECT_EQ(listing.members[at].path.bytes, files[at].name);
        EXPECT_EQ(listing.members[at].checksums.sha1, boxindex::checksums_of(files[at].bytes).sha1);
    }
    EXPECT_TRUE(is_empty_folder(temporary.folder().path()));
    // From a folder one level inside TMPDIR, "../../" leads to the parent of TMPDIR, so that is
    // where an escaped file would turn up.
    EXPECT_FALSE(std::filesystem::exists(temporary.folder().path().parent_path() / "ESCAPE.TXT"));
}

TEST(UnarReader, FailuresAndLimitsAreTold)
{
    suite_test::ScratchDir programs;
    TemporaryFolderHere temporary;
    // Stands in for lsar and sleeps 60 seconds, 200 times the limit of 300 ms set below, so the
    // run can end in time only by being stopped.
    suite_test::write_file(programs / "slow", "#!/bin/sh\nsleep 60\n");
    std::filesystem::permissions(programs / "slow", std::filesystem::perms(0755));
    std::string arc = suite_test::make_archive(ArchiveKind::arc, sample_files);

    boxindex::UnarSettings slow;
    slow.lsar_program = (programs / "slow").string();
    slow.time_limit = std::chrono::milliseconds(300);
    boxindex::ArchiveListing stopped = boxindex::read_archive_with_unar(arc, ".ARC", {}, keep_diz, slow);
    EXPECT_EQ(stopped.outcome, boxindex::ArchiveOutcome::failed);
    EXPECT_EQ(stopped.cause, slow.lsar_program + " ran past its time limit of 300 ms");

    // Half an archive must give no members at all, not the ones that could still be read.
    boxindex::ArchiveListing damaged = boxindex::read_archive_with_unar(arc.substr(0, arc.size() / 2), ".ARC", {}, keep_diz, {});
    EXPECT_EQ(damaged.outcome, boxindex::ArchiveOutcome::failed);
    EXPECT_TRUE(damaged.members.empty());

    boxindex::ArchiveLimits small;
    small.bytes_read = 20000;
    boxindex::ArchiveListing cut = boxindex::read_archive_with_unar(arc, ".ARC", small, keep_diz, {});
    // Reaching the byte limit is not a failure: the outcome stays read, and the flag tells that
    // contents were left out.
    ASSERT_EQ(cut.outcome, boxindex::ArchiveOutcome::read) << cut.cause;
    EXPECT_TRUE(cut.cut_at_byte_limit);
    ASSERT_EQ(cut.members.size(), 3u);
    // Tested both ways: FILE_ID.DIZ must have a SHA-1, and the two members after the limit must be
    // listed without one.
    for (boxindex::Member const& member : cut.members) {
        SCOPED_TRACE(member.path.bytes);
        // ARC keeps its members sorted: the short FILE_ID.DIZ comes before the limit.
        EXPECT_EQ(member.checksums.sha1.empty(), member.path.bytes != "FILE_ID.DIZ");
    }

    boxindex::UnarSettings missing;
    missing.lsar_program = "no-such-lsar";
    EXPECT_FALSE(boxindex::unar_installed(missing));
    // The default settings must find the real programs, so this test fails on a machine without
    // them.
    EXPECT_TRUE(boxindex::unar_installed({}));
    EXPECT_EQ(boxindex::read_archive_with_unar(arc, ".ARC", {}, keep_diz, missing).outcome,
        boxindex::ArchiveOutcome::failed);
    // Holds for all the runs above together: stopped, damaged, cut and not started.
    EXPECT_TRUE(is_empty_folder(temporary.folder().path()));
}

// CRC-32, MD5 and SHA-1 taken together in one pass.
#include "boxindex/checksums.h"

#include <gtest/gtest.h>

TEST(ChecksumSet, GivesTheStandardValuesWhateverThePieces)
{
    struct Row {
        std::string_view bytes;
        std::string_view crc32, md5, sha1;
    };
    constexpr Row rows[] = {
        { "", "00000000", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709" },
        { "123456789", "cbf43926", "25f9e794323b453885f5181f1b624d0b", "f7c3bc1d808e04732adf679965ccc34ca7ae3441" },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.bytes);
        boxindex::Checksums whole = boxindex::checksums_of(row.bytes);
        EXPECT_EQ(whole.crc32, row.crc32);
        EXPECT_EQ(whole.md5, row.md5);
        EXPECT_EQ(whole.sha1, row.sha1);
        boxindex::ChecksumSet pieces;
        // One byte a call makes the state carry over from piece to piece. For the empty row add is
        // not called, and finish alone must give the values of no bytes.
        for (char c : row.bytes)
            pieces.add(std::string_view(&c, 1));
        boxindex::Checksums added = pieces.finish();
        EXPECT_EQ(added.crc32, whole.crc32);
        EXPECT_EQ(added.md5, whole.md5);
        EXPECT_EQ(added.sha1, whole.sha1);
        // It starts over once finished.
        EXPECT_EQ(pieces.finish().sha1, rows[0].sha1);
    }
}

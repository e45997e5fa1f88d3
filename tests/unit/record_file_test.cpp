/*
 * Runs files of fixed-size records through opening, creating, counting, seeking, reading and
 * writing, and checks the codes that come back. Positions are record numbers from 0. A count takes
 * in whole records only, whereas at_end looks at the bytes left, so the two differ when a file
 * ends in a fragment. Reading ahead must give the same results as reading record by record.
 */
#include "common/io/record_file.h"

#include "tests/support/scratch.h"

#include <gtest/gtest.h>

using common::BBSREC;
using common::INDXREC;
using common::RecordFile;
using suite_test::ScratchDir;

TEST(RecordFile, EmptyFileCountsZeroIsAtEndAndFailsToRead)
{
    ScratchDir scratch;
    suite_test::write_file(scratch / "empty", "");
    RecordFile<INDXREC> file;
    ASSERT_TRUE(file.open((scratch / "empty").string()).ok());
    // Starts at a value the call cannot leave in place unnoticed, as at_end does below.
    std::int64_t count = -1;
    bool at_end = false;
    ASSERT_TRUE(file.count(count).ok());
    ASSERT_TRUE(file.at_end(at_end).ok());
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(at_end);
    INDXREC record;
    EXPECT_EQ(file.read(record).code, 100);
}

TEST(RecordFile, PartialTrailingRecordFillsTheStartOfTheBufferOnly)
{
    ScratchDir scratch;
    // 680 bytes are two records of 315 and a fragment of 50.
    suite_test::write_file(scratch / "f", std::string(680, '\x07'));
    RecordFile<INDXREC> file;
    ASSERT_TRUE(file.open((scratch / "f").string()).ok());
    std::int64_t count = 0;
    ASSERT_TRUE(file.count(count).ok());
    EXPECT_EQ(count, 2);
    INDXREC record;
    ASSERT_TRUE(file.read(record).ok());
    ASSERT_TRUE(file.read(record).ok());
    bool at_end = true;
    ASSERT_TRUE(file.at_end(at_end).ok());
    // The count is 2 and two records are read, but 50 bytes remain, so a loop on at_end makes one
    // more read, which fails with 100.
    EXPECT_FALSE(at_end);

    record.DESC.assign("kept");
    EXPECT_EQ(file.read(record).code, 100);
    // 50 bytes cover FILENAME to the start of CAT; DESC keeps what it held.
    EXPECT_EQ(record.FILENAME.length(), 7u);
    // CAT's length byte is at offset 47, among the last of the 50 bytes; DESC begins at 59.
    EXPECT_EQ(record.CAT.length(), 7u);
    EXPECT_EQ(record.DESC.view(), "kept");
    // The failed read has used up the fragment, so a loop on at_end comes to its end.
    ASSERT_TRUE(file.at_end(at_end).ok());
    EXPECT_TRUE(at_end);
}

TEST(RecordFile, SeekPastTheEndReadsNothingAndWriteExtends)
{
    ScratchDir scratch;
    auto name = (scratch / "f").string();
    RecordFile<BBSREC> file;
    ASSERT_TRUE(file.create(name).ok());
    BBSREC record;
    record.FILENAME.assign("\"A\"");
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(file.write(record).ok());
    // A created file is written only, as the shell's > opens one.
    EXPECT_EQ(file.read(record).code, 104);
    // Records 0 to 2 are written, so this leaves a gap at 3 and 4; the write at 5 makes the count
    // 6.
    ASSERT_TRUE(file.seek(5).ok());
    ASSERT_TRUE(file.write(record).ok());
    std::int64_t count = 0;
    ASSERT_TRUE(file.count(count).ok());
    EXPECT_EQ(count, 6);
    ASSERT_TRUE(file.close().ok());
    EXPECT_EQ(suite_test::read_file(name).size(), 6u * 272);

    ASSERT_TRUE(file.open(name).ok());
    // The seek past the end succeeds; it is the read after it that fails.
    ASSERT_TRUE(file.seek(7).ok());
    EXPECT_EQ(file.read(record).code, 100);
}

TEST(RecordFile, OpenAndCreateFailuresGiveTheSystemsCodes)
{
    ScratchDir scratch;
    RecordFile<BBSREC> file;
    EXPECT_EQ(file.open((scratch / "missing").string()).code, 2);
    EXPECT_EQ(file.open((scratch / "no-dir" / "f").string()).code, 3);
    EXPECT_EQ(file.create((scratch / "no-dir" / "f").string()).code, 3);
    EXPECT_EQ(file.create(scratch.path().string()).code, 5);
    bool at_end = false;
    // Neither the failed open nor the failed create leaves a usable file, so the calls below give
    // 103.
    EXPECT_EQ(file.at_end(at_end).code, 103);
    EXPECT_TRUE(at_end); // a reader that loops on at_end stops
    BBSREC record;
    EXPECT_EQ(file.read(record).code, 103);
}

TEST(RecordFile, FullDeviceFailsTheWriteWith101)
{
    RecordFile<INDXREC> file;
    // The device can be opened, but a write to it fails for lack of space.
    ASSERT_TRUE(file.create("/dev/full").ok());
    INDXREC record;
    EXPECT_EQ(file.write(record).code, 101);
}

TEST(RecordFile, ReadAheadGivesTheSameRecordsAndTheSamePartialEnd)
{
    ScratchDir scratch;
    std::string bytes;
    for (int i = 0; i < 5; ++i)
        bytes += std::string(272, static_cast<char>('a' + i));
    bytes += std::string(10, '\x05');
    suite_test::write_file(scratch / "f", bytes);
    RecordFile<BBSREC> file;
    ASSERT_TRUE(file.open((scratch / "f").string()).ok());
    file.read_ahead(2);
    BBSREC record;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(file.read(record).ok()) << i;
        // The length byte is filled with the letter too, 97 or more and far beyond the field, so
        // the raw image is compared and not view().
        EXPECT_EQ(record.FILENAME.image()[1], 'a' + i);
    }
    record.DESC.assign("kept");
    bool at_end = true;
    ASSERT_TRUE(file.at_end(at_end).ok());
    EXPECT_FALSE(at_end);
    EXPECT_EQ(file.read(record).code, 100);
    // The 10 bytes of the fragment cover the length byte of FILENAME, which is 5, and do not reach
    // DESC at offset 16.
    EXPECT_EQ(record.FILENAME.length(), 5u);
    EXPECT_EQ(record.DESC.view(), "kept");
    ASSERT_TRUE(file.at_end(at_end).ok());
    EXPECT_TRUE(at_end);
    // A seek back is served from the file again.
    ASSERT_TRUE(file.seek(1).ok());
    ASSERT_TRUE(file.read(record).ok());
    EXPECT_EQ(record.FILENAME.image()[1], 'b');
}

/*
 * Pins the byte layout of both record types by encoding a record and looking at fixed offsets, and
 * decodes the index record again.
 */
#include "common/formats/records.h"

#include <array>
#include <gtest/gtest.h>

TEST(Records, IndexRecordImageHasItsFieldsAtTheirOffsets)
{
    common::INDXREC record;
    record.FILENAME.assign("F");
    record.BYTES = -2;
    record.DATE.assign("D");
    record.VOL.assign("V");
    record.CAT.assign("C");
    record.DESC.assign("X");
    // The text fields take a length byte plus their capacity and BYTES takes four: 16 + 4 + 13 +
    // 14 + 12 + 256 = 315.
    std::array<unsigned char, 315> image {};
    record.encode(image.data());
    EXPECT_EQ(image[0], 1);
    EXPECT_EQ(image[1], 'F');
    EXPECT_EQ(image[16], 0xFE); // little-endian -2
    EXPECT_EQ(image[19], 0xFF);
    EXPECT_EQ(image[20], 1);
    EXPECT_EQ(image[21], 'D');
    EXPECT_EQ(image[34], 'V');
    EXPECT_EQ(image[48], 'C');
    EXPECT_EQ(image[59], 1);
    EXPECT_EQ(image[60], 'X');

    common::INDXREC back;
    back.decode(image.data());
    EXPECT_EQ(back.BYTES, -2);
    EXPECT_EQ(back.DESC.view(), "X");
    EXPECT_EQ(back.CAT.view(), "C");
}

TEST(Records, ListRecordImageHasItsFieldsAtTheirOffsets)
{
    common::BBSREC record;
    record.FILENAME.assign("\"A       .ZIP\"");
    record.DESC.assign("\"d\"");
    std::array<unsigned char, 272> image {};
    record.encode(image.data());
    // Eight bytes of padded root, four of extension and two quotes make 14. DESC's length byte
    // follows at 16, and 16 + 256 gives the 272.
    EXPECT_EQ(image[0], 14);
    EXPECT_EQ(image[16], 3);
    EXPECT_EQ(image[17], '"');
    EXPECT_EQ(image[18], 'd');
}

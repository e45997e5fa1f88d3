/*
 * Feeds lines to the readers of the two listing formats, compares the fields they fill, and turns
 * some of the records back into lines with the matching formatters. The list format is split by
 * position, the index format at its first five commas, with the rest of the line going to DESC.
 * Where one record serves several lines in a row, the reader has to overwrite what the line before
 * left in it. The last test works out the expected split by itself and holds the index reader to
 * it.
 */
#include "common/formats/index_text.h"
#include "common/formats/list_text.h"

#include <gtest/gtest.h>
#include <string>

TEST(ListText, FixedColumnsBothWays)
{
    common::BBSREC record;
    // The first 14 bytes go to FILENAME, byte 15 (here the comma) is dropped, and DESC starts at
    // byte 16.
    common::read_list_line("\"ABC     .ZIP\",\"Sample archive\"", record);
    EXPECT_EQ(record.FILENAME.view(), "\"ABC     .ZIP\"");
    EXPECT_EQ(record.DESC.view(), "\"Sample archive\"");
    EXPECT_EQ(common::format_list_line(record).view(), "\"ABC     .ZIP\",\"Sample archive\"");

    // Only 9 bytes long, so the whole line lands in FILENAME, comma and quotes included, and DESC
    // must lose the text of the line before.
    common::read_list_line("\"A.C\",\"x\"", record);
    EXPECT_EQ(record.FILENAME.view(), "\"A.C\",\"x\"");
    EXPECT_EQ(record.DESC.view(), "");

    // 255 bytes less the 15 in front of DESC leave 240.
    common::read_list_line(std::string(255, 'd'), record);
    EXPECT_EQ(record.DESC.length(), 240u);

    common::read_list_line("\"", record);
    EXPECT_EQ(record.FILENAME.view(), "\"");
    EXPECT_EQ(record.DESC.view(), "");
}

TEST(IndexText, SplitsFiveFieldsAndTheRest)
{
    common::INDXREC record;
    // The blanks before 512 are skipped and do not come back when the record is formatted. The
    // comma in "a, b" is the sixth, so it no longer splits anything.
    common::read_index_line(common::Line("\"README.TXT\",  512,\"03-17-87\",\"DISK01\",\"\",\"a, b\""), record);
    EXPECT_EQ(record.FILENAME.view(), "\"README.TXT\"");
    EXPECT_EQ(record.BYTES, 512);
    EXPECT_EQ(record.DATE.view(), "\"03-17-87\"");
    EXPECT_EQ(record.VOL.view(), "\"DISK01\"");
    EXPECT_EQ(record.CAT.view(), "\"\"");
    EXPECT_EQ(record.DESC.view(), "\"a, b\"");
    EXPECT_EQ(common::format_index_line(record).view(), "\"README.TXT\",512,\"03-17-87\",\"DISK01\",\"\",\"a, b\"");

    // The closing quote of DESC is added when the rest of the line does not end in one, so even an
    // empty line gives a lone quote.
    common::read_index_line(common::Line(""), record);
    EXPECT_EQ(record.FILENAME.view(), "");
    EXPECT_EQ(record.BYTES, 0);
    EXPECT_EQ(record.DESC.view(), "\"");

    // Two commas split off two fields only; the rest goes straight to DESC, and the fields between
    // stay empty.
    common::read_index_line(common::Line("a,b,\"desc"), record);
    EXPECT_EQ(record.DATE.view(), "");
    EXPECT_EQ(record.CAT.view(), "");
    EXPECT_EQ(record.DESC.view(), "\"desc\"");

    // DATE holds 12 bytes: the opening quote and eleven digits.
    common::read_index_line(common::Line("n,1,\"12345678901234\",v,c,d\""), record);
    EXPECT_EQ(record.DATE.view(), "\"12345678901");
}

TEST(IndexText, TellsWhenAFieldWasCutToItsCapacity)
{
    struct Row {
        std::string line;
        bool cut;
    };
    Row const rows[] = {
        { "\"README.TXT\",  512,\"03-17-87\",\"DISK01\",\"\",\"a, b\"", false },
        { "", false },
        { "123456789012345,1,123456789012,1234567890123,12345678901,d", false }, // each field full
        { "1234567890123456,1,d,v,c,d", true },
        { "n,1,1234567890123,v,c,d", true },
        { "n,1,d,12345678901234,c,d", true },
        { "n,1,d,v,123456789012,d", true },
        { "n," + std::string(200, '9') + ",d,v,c,d", false }, // BYTES is read whole
        { "n,1,d,v,c," + std::string(240, 'd'), false }, // DESC takes the rest whole
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.line);
        common::INDXREC record;
        EXPECT_EQ(common::read_index_line(common::Line(row.line), record), row.cut);
    }
}

TEST(IndexText, WrittenLineIsCutAt255InsideDesc)
{
    common::INDXREC record;
    record.FILENAME.assign("\"N\"");
    record.BYTES = -7;
    record.DESC.assign(std::string(255, 'd'));
    auto line = common::format_index_line(record);
    EXPECT_EQ(line.length(), 255u);
    // Ten bytes stand before DESC (3 for the name, 2 for -7, 5 commas), so 245 of its 255 bytes
    // fit, while index_line_length() gives the uncut 265.
    EXPECT_TRUE(line.view().starts_with("\"N\",-7,,,,ddd"));
    EXPECT_EQ(common::index_line_length(record), 3u + 2 + 5 + 255); // name, BYTES, commas, DESC
}

TEST(IndexText, FieldsEndAtTheFirstFiveCommasWhereverTheyStand)
{
    // The commas are looked for sixteen bytes at a time: put them on both sides of every
    // step, and give lines fewer than five.
    for (std::size_t lead = 0; lead < 34; ++lead) {
        for (std::size_t count = 0; count <= 6; ++count) {
            std::string line(lead, 'x');
            // Each piece has its own letter and length, so a misplaced split shows: lead 2 and
            // count 3 give "xx,a,bb,ccc".
            for (std::size_t k = 0; k < count; ++k)
                line.append(1, ',').append(k + 1, static_cast<char>('a' + k)); // clear of g++ 12's false overlap warning
            SCOPED_TRACE(line);
            // The fields split off one at a time: a field without a comma after it is
            // empty and leaves the rest of the line to DESC.
            std::string rest = line;
            std::string fields[5];
            for (auto& field : fields) {
                auto comma = rest.find(',');
                // The rest is unchanged here, so the later fields find no comma either and stay
                // empty as well.
                if (comma == std::string::npos)
                    continue;
                field = rest.substr(0, comma);
                rest.erase(0, comma + 1);
            }
            common::INDXREC record;
            common::read_index_line(common::Line(line), record);
            // The lead grows to 33 bytes, more than the 15 FILENAME holds.
            EXPECT_EQ(record.FILENAME.view(), std::string_view(fields[0]).substr(0, 15));
            EXPECT_EQ(record.DATE.view(), std::string_view(fields[2]).substr(0, 12));
            EXPECT_EQ(record.VOL.view(), fields[3]);
            EXPECT_EQ(record.CAT.view(), fields[4]);
            EXPECT_EQ(record.DESC.view(), rest + "\"");
        }
    }
}

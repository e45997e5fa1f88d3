// Images of the imaging programs' formats, made from a raw image with dsktrans, read
// back as the raw image's sectors.
#include "boxindex/disk_image_formats.h"

#include "tests/support/run_program.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

namespace {

// A 1.44 MB FAT12 image with a file, and the same image in each format dsktrans writes.
class ImagesFromARawImage : public testing::Test {
protected:
    void SetUp() override
    {
        suite_test::write_file(m_scratch / "README.TXT", "Hello\r\n");
        // The && chain stops at the first tool that fails, so one status covers the whole line.
        // README.TXT has to be written before, as mcopy takes it from the folder.
        suite_test::RunResult made = suite_test::run_shell(m_scratch.path(),
            "mformat -C -f 1440 -v SAMPLE -i raw.img :: && mcopy -i raw.img README.TXT ::README.TXT"
            " && dsktrans -otype imd raw.img raw.imd && dsktrans -otype tele raw.img raw.td0"
            " && dsktrans -otype copyqm raw.img raw.cqm >/dev/null 2>&1");
        ASSERT_EQ(made.status, 0) << made.errors;
    }
    suite_test::ScratchDir m_scratch;
};

}

TEST_F(ImagesFromARawImage, GiveTheRawSectorsAndStayUnchanged)
{
    std::string raw = suite_test::read_file(m_scratch / "raw.img");
    struct Row {
        std::string_view file;
        std::string_view format;
    };
    constexpr Row rows[] = { { "raw.imd", "IMD" }, { "raw.td0", "TeleDisk" }, { "raw.cqm", "CopyQM" } };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.file);
        auto path = m_scratch / row.file;
        std::string before = suite_test::read_file(path);
        auto written = std::filesystem::last_write_time(path);
        // The first 32 bytes are enough to tell the format.
        EXPECT_EQ(boxindex::sector_image_format(before.substr(0, 32)), row.format);
        boxindex::RawSectors sectors = boxindex::read_sector_image(path.string(), row.format);
        ASSERT_TRUE(sectors.read) << sectors.cause;
        // Compared inside EXPECT_TRUE, so that a mismatch does not print two images of 1,474,560
        // bytes.
        EXPECT_TRUE(sectors.sectors == raw);
        EXPECT_TRUE(suite_test::read_file(path) == before);
        // The time would show a rewrite with the same bytes, which the comparison above cannot.
        EXPECT_EQ(std::filesystem::last_write_time(path), written);
    }
    // A raw image bears no mark of a format, so none is named.
    EXPECT_EQ(boxindex::sector_image_format(raw.substr(0, 32)), std::nullopt);
}

TEST_F(ImagesFromARawImage, ADamagedImageIsRefusedWithACause)
{
    std::string imd = suite_test::read_file(m_scratch / "raw.imd");
    // The cut file keeps its true opening and breaks off after a third; the other has an IMD
    // opening line, ended by 0x1a, and then 3000 bytes of filler. Both look like IMD at the start,
    // so the refusal has to come from reading on.
    suite_test::write_file(m_scratch / "cut.imd", imd.substr(0, imd.size() / 3));
    suite_test::write_file(m_scratch / "junk.imd", "IMD 1.18: 01/01/1994 00:00:00\r\n\x1a" + std::string(3000, '\x55'));
    for (std::string_view name : { "cut.imd", "junk.imd" }) {
        SCOPED_TRACE(name);
        boxindex::RawSectors sectors = boxindex::read_sector_image((m_scratch / name).string(), "IMD");
        EXPECT_FALSE(sectors.read);
        EXPECT_FALSE(sectors.cause.empty());
        // Sectors read before the damage was met are not handed back.
        EXPECT_TRUE(sectors.sectors.empty());
    }
}

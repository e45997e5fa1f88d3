// boxindex lists: every entry of a list as the layouts library reads it (the real lists
// of the shared corpus, each against listconv's conversion of it), a list refused as
// listconv refuses it while the others are added, --volumes, --category and the charset,
// the warning of names described in several ways, and a list added twice.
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

RunResult run(ScratchDir const& scratch, std::string const& program, std::vector<std::string> arguments)
{
    // The program runs inside the scratch folder, so tests can pass bare file names and expect the
    // same bare names in messages.
    RunOptions options;
    options.program = tool_path(program);
    options.arguments = std::move(arguments);
    options.directory = scratch.path();
    return run_program(options);
}

std::string hex(std::string_view bytes)
{
    // Upper-case digits, because the results are compared with those of SQLite's hex(). The casts
    // below matter where char is signed: byte 0xC9 would otherwise be negative and index outside
    // the digits.
    constexpr std::string_view digits = "0123456789ABCDEF";
    std::string text;
    for (char c : bytes) {
        text += digits[static_cast<unsigned char>(c) >> 4];
        text += digits[static_cast<unsigned char>(c) & 0x0f];
    }
    return text;
}

// The entries of listconv's lines, "NAME    .EXT","description", as the hex of each
// field; a line of text kept without a name is no entry. The last line may lack its end.
std::string entries_of_list_text(std::string const& text)
{
    std::string rows;
    for (std::size_t at = 0; at < text.size();) {
        // When no line end follows, find gives npos and min turns it into the end of the text. The
        // step of two past the line end then leaves the loop, also after a last line that lacks
        // it.
        std::size_t end = std::min(text.find("\r\n", at), text.size());
        std::string_view line(text.data() + at, end - at);
        std::size_t split = line.find("\",\"");
        // For "PKZIP   .EXE","The archiver" the line has 29 characters and split is 13. The name
        // is the 12 characters from 1, and the description starts at 16 and takes 29 - 13 - 4 =
        // 12, leaving out the closing quote.
        if (line.starts_with('"') && split != std::string_view::npos && line.ends_with('"'))
            rows += hex(line.substr(1, split - 1)) + "|" + hex(line.substr(split + 3, line.size() - split - 4)) + "\n";
        at = end + 2;
    }
    return rows;
}

// A PCBoard list: three entries, one of them two lines long with a CP437 box corner.
std::string const pcboard_list = "DISKCAT.ZIP       136  03-17-87  Catalogues the files on a box of diskettes,\r\n"
                                 "                               | with labels \xc9 a printed index\r\n"
                                 "PKZIP.EXE       42000  11-02-89  The archiver\r\n"
                                 "README.TXT        170  03-17-87  Read this first\r\n";
// It names PKZIP.EXE as pcboard_list does but describes it differently, which is what brings up
// the warning of several descriptions.
std::string const other_list = "PKZIP.EXE       42000  11-02-89  PKZIP 2.04g, said another way\r\n";

}

TEST(BoxindexLists, EveryEntryOfTheCorpusListsAsListconvReadsIt)
{
    auto corpus = corpus_directory();
    if (!corpus)
        GTEST_SKIP() << "the shared corpus (../shared/corpus) is not here";
    // Counts the lists that were really compared, so that a corpus where listconv refuses nearly
    // everything cannot pass unnoticed.
    std::size_t lists_read = 0;
    for (std::string folder : { "bbs-other", "pcboard-dir" }) {
        for (auto const& file : fs::directory_iterator(*corpus / folder)) {
            SCOPED_TRACE(file.path().filename().string());
            ScratchDir scratch;
            fs::copy_file(file.path(), scratch / "LIST.TXT");
            // The source and the result differ only in the case of their names, so the scratch
            // folder must be on a file system that tells the two apart.
            RunResult converted = run(scratch, "listconv", { "LIST.TXT", "list.txt" });
            RunResult added = run(scratch, "boxindex", { "lists", "box.db", "LIST.TXT" });
            // listconv decides what is expected: a list it refuses must be refused by boxindex
            // too, and there are then no entries to compare.
            if (converted.status != 0) {
                EXPECT_EQ(added.status, 1);
                EXPECT_EQ(added.errors.rfind("boxindex: cannot read LIST.TXT: ", 0), 0u) << added.errors;
                continue;
            }
            ++lists_read;
            EXPECT_EQ(added.status, 0) << added.errors;
            // Both sides are compared as hex of the raw bytes, so neither the charset nor a bar
            // inside a description can blur the comparison.
            EXPECT_EQ(catalogue_rows(scratch / "box.db",
                          "SELECT hex(name_field_bytes), hex(description_bytes) FROM list_entry ORDER BY line"),
                entries_of_list_text(read_file(scratch / "list.txt")));
        }
    }
    EXPECT_GT(lists_read, 10u);
}

TEST(BoxindexLists, EntriesKeepTheirLineNameAndDescriptionAndAListNoLayoutReadsIsRefused)
{
    ScratchDir scratch;
    write_file(scratch / "PCBFILES.LST", pcboard_list);
    write_file(scratch / "NOTES.TXT", "Dear diary,\r\ntoday I sorted my diskettes.\r\n");
    // The two lists that fail come before the good one, so the entries of PCBFILES.LST show that
    // the run went on after each refusal.
    RunResult added = run(scratch, "boxindex", { "lists", "box.db", "NOTES.TXT", "MISSING.LST", "PCBFILES.LST" });
    EXPECT_EQ(added.status, 1);
    EXPECT_EQ(added.errors.substr(0, added.errors.find('\n') + 1).rfind("boxindex: cannot read NOTES.TXT: no known layout", 0), 0u)
        << added.errors;
    // The leading line end makes the message start a line of its own, after the one for NOTES.TXT.
    EXPECT_NE(added.errors.find("\nboxindex: cannot read MISSING.LST: No such file or directory\n"), std::string::npos);
    EXPECT_EQ(added.output, "0 images, 0 files (0 in subdirectories), 0 described by 1 list, 2 lists refused\r\n");
    // The entry's two lines come back as one description joined by a space. The corner byte 0xC9
    // is decoded in description and kept as it was in description_bytes.
    EXPECT_EQ(catalogue_rows(scratch / "box.db",
                  "SELECT l.name, l.layout, l.charset, e.line, e.name_field, e.description, hex(e.description_bytes)"
                  " FROM list_entry AS e JOIN list AS l ON l.id = e.list_id WHERE e.line = 1"),
        "PCBFILES.LST|pcboard|cp437|1|DISKCAT .ZIP|Catalogues the files on a box of diskettes, with labels ╔ a printed "
        "index|" + hex("Catalogues the files on a box of diskettes, with labels \xc9 a printed index") + "\n");
    EXPECT_EQ(catalogue_rows(scratch / "box.db", "SELECT line, name_field FROM list_entry ORDER BY line"),
        "1|DISKCAT .ZIP\n3|PKZIP   .EXE\n4|README  .TXT\n");
    // The same list again is no error: the status is 0, and the total stays at 1 list instead of
    // growing to 2.
    RunResult again = run(scratch, "boxindex", { "lists", "box.db", "PCBFILES.LST" });
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.output,
        "PCBFILES.LST: already in the catalogue, left as it is\r\n"
        "0 images, 0 files (0 in subdirectories), 0 described by 1 list, 0 lists refused\r\n");
}

TEST(BoxindexLists, VolumesCategoryAndNamesDescribedInSeveralWays)
{
    ScratchDir scratch;
    fs::create_directories(scratch / "sw7");
    fs::create_directories(scratch / "sw8");
    write_file(scratch / "sw7" / "PKZIP.EXE", "zip");
    write_file(scratch / "sw8" / "PKZIP.EXE", "zip 8");
    make_fat_image(scratch.path(), "SW7.img", "sw7", "-v SW7");
    make_fat_image(scratch.path(), "SW8.img", "sw8", "-v SW8");
    write_file(scratch / "PCBFILES.LST", pcboard_list);
    write_file(scratch / "SW8.LST", other_list);
    ASSERT_EQ(run(scratch, "boxindex", { "add", "box.db", "SW7.img", "SW8.img" }).status, 0);
    EXPECT_EQ(run(scratch, "boxindex", { "lists", "--category", "util", "box.db", "PCBFILES.LST" }).status, 0);
    // PCBFILES.LST was added without a volume limit and so covers both diskettes; this list covers
    // only volumes whose name matches SW8*.
    RunResult limited = run(scratch, "boxindex", { "lists", "--volumes", "SW8*", "--layout", "pcboard", "box.db", "SW8.LST" });
    EXPECT_EQ(limited.status, 0);
    EXPECT_EQ(limited.errors,
        "boxindex: warning: 1 name has several different descriptions in the lists; show gives each file the one that "
        "takes precedence\n");
    EXPECT_EQ(limited.output, "2 images, 2 files (0 in subdirectories), 2 described by 2 lists, 0 lists refused\r\n");
    // On SW8 both lists describe PKZIP.EXE and the one limited to that volume wins; on SW7 only
    // PCBFILES.LST applies. The category belongs to the list it was given with, so the SW8 row has
    // none and shows a dash.
    EXPECT_EQ(catalogue_rows(scratch / "box.db",
                  "SELECT v.name, d.source_name, coalesce(d.category, '-'), d.text FROM chosen_description AS d"
                  " JOIN file AS f ON f.id = d.file_id JOIN volume AS v ON v.id = f.volume_id ORDER BY v.name"),
        "SW7|PCBFILES.LST|util|The archiver\nSW8|SW8.LST|-|PKZIP 2.04g, said another way\n");
}

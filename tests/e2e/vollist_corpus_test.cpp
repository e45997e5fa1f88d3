// vollist over the captured directory listings of the shared corpus: each listing,
// copied in as "afil", gives exactly the volume lines its items call for and the
// warnings of what it lost, and every file entry in the usual columns gives one line
// with its name, size and date.
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace suite_test;

namespace {

constexpr char const* label = "CORPUS";

// The items of a listing: split at commas and at CR LF, CR or LF; a Ctrl-Z ends the
// data; an item keeps its first 255 bytes.
std::vector<std::string> items_of(std::string const& bytes)
{
    std::vector<std::string> items;
    std::string item;
    std::size_t at = 0;
    while (at < bytes.size() && bytes[at] != '\x1a') {
        char c = bytes[at++];
        if (c == ',' || c == '\n' || c == '\r') {
            if (c == '\r' && at < bytes.size() && bytes[at] == '\n')
                ++at;
            items.push_back(item.substr(0, 255));
            item.clear();
        } else {
            item += c;
        }
    }
    if (!item.empty())
        items.push_back(item.substr(0, 255));
    return items;
}

bool passes_the_drop_tests(std::string const& item)
{
    return item.size() >= 39 && item[0] != ' ' && item[0] != '.' && item[31] != 'e' && item[13] != '<';
}

std::string volume_line(std::string const& item)
{
    std::string line = item.substr(0, 31);
    line[8] = '.';
    line[12] = ',';
    line[22] = ',';
    return line + "," + label + "\r\n";
}

bool all_digits(std::string const& text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// A file entry in the columns vollist reads, told by its fields rather than by the drop
// tests: a name from column 1, a size of digits ending in column 22, a blank, and a date
// nn-nn-nn (the first digit may be a blank) in columns 24 to 31.
bool is_usual_file_entry(std::string const& item)
{
    if (item.size() < 39 || item[0] == ' ' || item[0] == '.' || item[22] != ' ')
        return false;
    std::string size = item.substr(13, 9);
    std::string date = item.substr(23, 8);
    size.erase(0, size.find_first_not_of(' '));
    if (date[0] == ' ')
        date[0] = '0';
    return all_digits(size) && all_digits(date.substr(0, 2)) && date[2] == '-'
        && all_digits(date.substr(3, 2)) && date[5] == '-' && all_digits(date.substr(6, 2));
}

struct Listing {
    fs::path file;
    std::string output;
};

// What vollist tells it lost of each listing: DOS 6 listings, whose sizes hold
// commas, lose their entries; wider layouts give volume lines without a size in
// columns 14 to 22, as do headings that pass the column tests.
std::string warnings_for(std::string const& listing)
{
    if (listing == "black_art_3d_cd_dir.txt")
        return "vollist: warning: afil: 49 volume lines without a size (first at line 50)\n";
    if (listing == "futura-club-raima_DIR.TXT")
        return "vollist: warning: afil: 29 file entries dropped (first at line 6)\n";
    if (listing == "qbasic-with-papa_DIR.TXT")
        return "vollist: warning: afil: 95 file entries dropped (first at line 6)\n"
               "vollist: warning: afil: 60 volume lines without a size (first at line 8)\n";
    return "";
}

std::vector<Listing> converted_listings()
{
    std::vector<Listing> listings;
    auto corpus = corpus_directory();
    if (!corpus || !fs::is_directory(*corpus / "dos-dir"))
        return listings;
    std::vector<fs::path> files;
    for (auto const& entry : fs::directory_iterator(*corpus / "dos-dir"))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (auto const& file : files) {
        ScratchDir scratch;
        fs::copy_file(file, scratch / "afil");
        RunOptions options;
        options.program = tool_path("vollist");
        options.directory = scratch.path();
        options.arguments = { label };
        RunResult result = run_program(options);
        EXPECT_EQ(result.status, 0) << file.filename() << ": " << result.errors;
        EXPECT_EQ(result.errors, warnings_for(file.filename().string())) << file.filename();
        listings.push_back(
            { file, fs::exists(scratch / "CORPUS.txt") ? read_file(scratch / "CORPUS.txt") : "" });
    }
    return listings;
}

}

TEST(VollistOverTheCorpus, EveryListingGivesTheLinesOfItsItems)
{
    if (!corpus_directory())
        GTEST_SKIP() << "the shared corpus (../shared/corpus) is not here";
    auto listings = converted_listings();
    ASSERT_FALSE(listings.empty()) << "no listing under ../shared/corpus/dos-dir";
    for (auto const& listing : listings) {
        SCOPED_TRACE(listing.file.filename().string());
        std::string expected;
        for (auto const& item : items_of(read_file(listing.file)))
            if (passes_the_drop_tests(item))
                expected += volume_line(item);
        EXPECT_EQ(first_difference(expected, listing.output), "");
    }
}

TEST(VollistOverTheCorpus, EveryUsualFileEntryGivesOneLine)
{
    if (!corpus_directory())
        GTEST_SKIP() << "the shared corpus (../shared/corpus) is not here";
    for (auto const& listing : converted_listings()) {
        SCOPED_TRACE(listing.file.filename().string());
        std::size_t entries = 0;
        std::size_t lines = std::count(listing.output.begin(), listing.output.end(), '\n');
        std::size_t from = 0;
        for (auto const& item : items_of(read_file(listing.file))) {
            if (!is_usual_file_entry(item))
                continue;
            ++entries;
            // The entries come out in the order of the listing, each once.
            auto found = listing.output.find(volume_line(item), from);
            ASSERT_NE(found, std::string::npos) << "no volume line for " << item;
            from = found + volume_line(item).size();
        }
        std::printf("%s: %zu file entries in the usual columns, %zu volume lines\n",
            listing.file.filename().string().c_str(), entries, lines);
        EXPECT_LE(entries, lines);
    }
}

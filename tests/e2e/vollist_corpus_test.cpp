// vollist over the captured directory listings of the shared corpus: each listing,
// copied in as "afil", gives the number of volume lines and the warnings of what it lost
// that were counted for it, and every file entry in the usual columns gives one line
// with its name, size and date, in the order of the listing.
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

// What each listing gives, counted once by hand against the listing: DOS 6 listings,
// whose sizes hold commas, lose their entries; wider layouts give volume lines without
// a size in columns 14 to 22 and without a date in columns 24 to 31, as do headings that
// pass the column tests.
struct Expected {
    std::string_view listing;
    std::size_t volume_lines;
    std::vector<std::string_view> warnings; // each after "vollist: warning: afil (volume CORPUS): "
};
Expected const expected_listings[] = {
    { "black_art_3d_cd_dir.txt", 1691,
        { "49 volume lines without a size (first at line 50)", "49 dates not in mm-dd-yy form (first at line 50)" } },
    { "futura-club-raima_DIR.TXT", 0, { "29 file entries dropped (first at line 6)" } },
    { "qbasic-with-papa_DIR.TXT", 60,
        { "95 file entries dropped (first at line 6)", "60 volume lines without a size (first at line 8)",
            "60 dates not in mm-dd-yy form (first at line 8)" } },
};

// The standard error of a run that gave these warnings.
std::string told(std::vector<std::string_view> const& warnings)
{
    std::string text;
    for (std::string_view warning : warnings)
        text.append("vollist: warning: afil (volume ").append(label).append("): ").append(warning).append("\n");
    return text;
}

Expected const* expected_for(std::string const& listing)
{
    for (auto const& expected : expected_listings)
        if (expected.listing == listing)
            return &expected;
    return nullptr;
}

// The lines of a listing, without their line ends.
std::vector<std::string> lines_of(std::string const& bytes)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", from);
        if (end == std::string::npos)
            end = bytes.size();
        lines.push_back(bytes.substr(from, end - from));
        from = end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

// The volume line of a file entry: name, extension, size and date from their columns.
std::string volume_line(std::string const& entry)
{
    return entry.substr(0, 8) + "." + entry.substr(9, 3) + "," + entry.substr(13, 9) + "," + entry.substr(23, 8)
        + "," + label + "\r\n";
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
    RunResult result;
    std::string output;
};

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
        listings.push_back(
            { file, result, fs::exists(scratch / "CORPUS.txt") ? read_file(scratch / "CORPUS.txt") : "" });
    }
    return listings;
}

}

TEST(VollistOverTheCorpus, EveryListingGivesItsCountOfLinesAndWarnings)
{
    if (!corpus_directory())
        GTEST_SKIP() << "the shared corpus (../shared/corpus) is not here";
    auto listings = converted_listings();
    ASSERT_FALSE(listings.empty()) << "no listing under ../shared/corpus/dos-dir";
    for (auto const& listing : listings) {
        std::string name = listing.file.filename().string();
        SCOPED_TRACE(name);
        Expected const* expected = expected_for(name);
        ASSERT_NE(expected, nullptr) << "no expectation for this listing";
        EXPECT_EQ(listing.result.status, 0);
        EXPECT_EQ(listing.result.errors, told(expected->warnings));
        EXPECT_EQ(static_cast<std::size_t>(std::count(listing.output.begin(), listing.output.end(), '\n')),
            expected->volume_lines);
    }
}

// Every volume line is the columns of a line of the listing, in the order of the
// listing; every file entry in the usual columns is among them.
TEST(VollistOverTheCorpus, EveryVolumeLineComesFromAListingLineAndEveryUsualEntryGivesOne)
{
    if (!corpus_directory())
        GTEST_SKIP() << "the shared corpus (../shared/corpus) is not here";
    for (auto const& listing : converted_listings()) {
        SCOPED_TRACE(listing.file.filename().string());
        auto output = lines_of(listing.output);
        std::size_t next = 0; // the first volume line not yet matched
        std::size_t entries = 0;
        for (auto const& line : lines_of(read_file(listing.file))) {
            bool usual = is_usual_file_entry(line);
            entries += usual ? 1 : 0;
            if (line.size() >= 31 && next < output.size() && output[next] + "\r\n" == volume_line(line))
                ++next;
            else
                ASSERT_FALSE(usual) << "no volume line for " << line;
        }
        EXPECT_EQ(next, output.size()) << "not from the listing: " << (next < output.size() ? output[next] : "");
        std::printf("%s: %zu file entries in the usual columns, %zu volume lines\n",
            listing.file.filename().string().c_str(), entries, output.size());
    }
}

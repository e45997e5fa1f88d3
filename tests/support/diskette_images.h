#pragma once
// Diskette and CD-ROM images made at test time with mtools and xorriso from a folder of
// files, and the rows of a catalogue read through the sqlite3 command.
#include <filesystem>
#include <string>

namespace suite_test {

// Runs a shell command line in a folder; a failure fails the test that called it and
// gives its output.
void shell(std::filesystem::path const& directory, std::string const& line);

// A 1.44 MB FAT12 image of the files in folder source (subfolders too, times kept);
// options are mformat's further options ("-v LABEL", "-N 12345678"). An empty source
// name makes an empty image.
void make_fat_image(std::filesystem::path const& directory, std::string const& image, std::string const& source,
    std::string const& options = "");

// An ISO 9660 image with Joliet names of the files in source, its volume identifier label.
void make_iso_image(
    std::filesystem::path const& directory, std::string const& image, std::string const& source, std::string const& label);

// The rows a query gives, columns separated by "|", one row a line ending in "\n".
std::string catalogue_rows(std::filesystem::path const& catalogue, std::string const& sql);

}

/*
 * Makes disk images and queries catalogues by composing shell lines for mtools, xorriso and
 * sqlite3. Failures are reported as gtest expectations, so the calling test carries on after one.
 */
#include "tests/support/diskette_images.h"

#include "tests/support/run_program.h"

#include <gtest/gtest.h>

namespace suite_test {

namespace {

    // A quote within the word closes the string, adds an escaped quote and reopens it: a'b becomes
    // 'a'\''b'.
    std::string quoted(std::string const& word)
    {
        std::string text = "'";
        for (char c : word)
            text += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return text + "'";
    }

}

void shell(std::filesystem::path const& directory, std::string const& line)
{
    RunResult result = run_shell(directory, line);
    EXPECT_EQ(result.status, 0) << line << "\n" << result.output << result.errors;
}

void make_fat_image(
    std::filesystem::path const& directory, std::string const& image, std::string const& source, std::string const& options)
{
    // options stays unquoted so that it can hold several words.
    std::string line = "rm -f " + quoted(image) + " && mformat -C -f 1440 " + options + " -i " + quoted(image) + " ::";
    // The cd lets * expand to the source's contents; the image is then reached through "../", so
    // source must be a direct subfolder of directory and image a relative name.
    if (!source.empty())
        line += " && cd " + quoted(source) + " && mcopy -s -m -i ../" + quoted(image) + " * ::";
    shell(directory, line);
}

void make_iso_image(
    std::filesystem::path const& directory, std::string const& image, std::string const& source, std::string const& label)
{
    shell(directory, "xorriso -as mkisofs -quiet -J -V " + quoted(label) + " -o " + quoted(image) + " " + quoted(source));
}

std::string catalogue_rows(std::filesystem::path const& catalogue, std::string const& sql)
{
    RunResult result = run_shell(catalogue.parent_path(), "sqlite3 -batch " + quoted(catalogue.string()) + " " + quoted(sql));
    EXPECT_EQ(result.status, 0) << sql << "\n" << result.errors;
    return result.output;
}

}

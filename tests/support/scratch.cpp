/*
 * Makes and removes a test's temporary folder, moves whole files in and out as raw bytes, and
 * words the difference between two byte strings. The constructor and the file functions throw when
 * they fail, while the destructor ignores errors. first_difference passes its excerpts through
 * escaped, so control bytes show in a message.
 */
#include "tests/support/scratch.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace suite_test {

ScratchDir::ScratchDir()
{
    auto base = std::filesystem::temp_directory_path() / "suite-test-XXXXXX";
    std::string pattern = base.string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a scratch folder");
    m_path = pattern;
}

ScratchDir::~ScratchDir()
{
    if (m_keep)
        return;
    std::error_code ignored;
    // A test may have taken away the owner's rights on the folder, and without them its entries
    // could not be removed.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

std::string read_file(std::filesystem::path const& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void write_file(std::filesystem::path const& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::string escaped(std::string_view bytes)
{
    std::string text;
    // Unsigned, so that bytes from 0x80 up compare as above 0x7E and print as two hex digits.
    for (unsigned char c : bytes) {
        if (c == '\r')
            text += "\\r";
        else if (c == '\n')
            text += "\\n";
        else if (c == '\\')
            text += "\\\\";
        else if (c < 0x20 || c > 0x7E) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            text += hex;
        } else
            text += static_cast<char>(c);
    }
    return text;
}

std::string first_difference(std::string_view expected, std::string_view actual)
{
    std::size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at])
        ++at;
    // Both strings ended together, so they are equal; if one is a prefix of the other, the
    // difference lies at the shorter one's end.
    if (at == expected.size() && at == actual.size())
        return {};
    // Up to 16 bytes before the difference are shown: at offset 20 the excerpt starts at 4 and
    // covers at most 32 bytes, to offset 35.
    std::size_t from = at > 16 ? at - 16 : 0;
    std::ostringstream text;
    text << "first difference at offset " << at << " (expected " << expected.size() << " bytes, got "
         << actual.size() << ")\n  expected: \"" << escaped(expected.substr(from, 32)) << "\"\n  actual:   \""
         << escaped(actual.substr(from, std::min<std::size_t>(32, actual.size() - std::min(from, actual.size()))))
         << "\"";
    return text.str();
}

}

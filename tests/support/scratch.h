#pragma once
// A fresh temporary folder for one test, removed when the test passes.
#include <filesystem>
#include <string>
#include <string_view>

namespace suite_test {

class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(ScratchDir const&) = delete;
    ScratchDir& operator=(ScratchDir const&) = delete;

    std::filesystem::path const& path() const { return m_path; }
    std::filesystem::path operator/(std::string_view name) const { return m_path / name; }
    // Keeps the folder for inspection (a failing test says where it is).
    void keep() { m_keep = true; }

private:
    std::filesystem::path m_path;
    bool m_keep { false };
};

// A file a test puts in its scratch folder: its name there and its bytes.
struct File {
    std::string name;
    std::string bytes;
};

std::string read_file(std::filesystem::path const& path);
void write_file(std::filesystem::path const& path, std::string_view bytes);

// Bytes shown with \r \n \xHH escapes, for failure messages.
std::string escaped(std::string_view bytes);
// Where two byte strings first differ, with some context of each; empty when equal.
std::string first_difference(std::string_view expected, std::string_view actual);

}

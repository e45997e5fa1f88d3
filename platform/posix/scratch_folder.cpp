/*
 * Makes a uniquely named folder and keeps its path in m_path, which is empty while there is no
 * folder to remove.
 */
#include "platform/scratch_folder.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace platform {

ScratchFolder::~ScratchFolder() { (void)remove(); }

OsError ScratchFolder::create(std::string const& name_prefix)
{
    if (OsError error = remove())
        return error;
    char const* base = std::getenv("TMPDIR");
    std::string pattern = (base != nullptr && *base != '\0') ? base : "/tmp";
    pattern += "/" + name_prefix + "XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    // mkdtemp writes over the six X's in place, so it needs a writable, terminated copy.
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr)
        return errno;
    m_path = name.data();
    return 0;
}

OsError ScratchFolder::remove()
{
    if (m_path.empty())
        return 0;
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
    if (error)
        return error.value();
    // Cleared only on success, so a failed removal can be tried again.
    m_path.clear();
    return 0;
}

}

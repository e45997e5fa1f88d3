#pragma once
// A private folder for a child process to work in, made under the temporary folder
// ($TMPDIR, else /tmp) and removed with everything in it when the object goes.
#include "platform/host_error.h"

#include <string>

namespace platform {

class ScratchFolder {
public:
    ScratchFolder() = default;
    ~ScratchFolder();
    ScratchFolder(ScratchFolder const&) = delete;
    ScratchFolder& operator=(ScratchFolder const&) = delete;

    // A new folder, open to this user alone; a folder made earlier is removed first.
    [[nodiscard]] OsError create(std::string const& name_prefix);
    // Removes the folder and all in it; links inside are removed, never followed.
    [[nodiscard]] OsError remove();
    std::string const& path() const { return m_path; }

private:
    std::string m_path;
};

}

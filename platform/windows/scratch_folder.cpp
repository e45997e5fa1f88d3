#include "platform/scratch_folder.h"

#include <cerrno>

namespace platform {

// Only boxindex, a POSIX program, makes scratch folders.
ScratchFolder::~ScratchFolder() = default;
OsError ScratchFolder::create(std::string const&) { return ENOSYS; }
OsError ScratchFolder::remove() { return 0; }

}

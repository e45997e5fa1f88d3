/*
 * Reduces an open handle to a volume and index pair, so that two routes to one file can be
 * compared. A name is opened first and then takes the same path as a handle, its own handle closed
 * before the answer is returned.
 */
#include "platform/windows/file_index.h"

#include <windows.h>

namespace platform {

std::optional<FileIndex> identity_of_handle(void* handle)
{
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION information {};
    bool on_disk = ::GetFileType(handle) == FILE_TYPE_DISK;
    // Without a file index the handle's own value stands in, under volume 0, so two such
    // identities match only when their handle values do.
    if (!on_disk || !::GetFileInformationByHandle(handle, &information))
        return FileIndex { 0, reinterpret_cast<std::uintptr_t>(handle), false };
    return FileIndex { information.dwVolumeSerialNumber,
        (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow, true };
}

std::optional<FileIndex> identity_of_name(std::string const& name)
{
    if (name.empty())
        return std::nullopt;
    // Opened for no access at all, which any file and any directory allows.
    HANDLE handle = ::CreateFileA(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    auto identity = identity_of_handle(handle);
    ::CloseHandle(handle);
    return identity;
}

}

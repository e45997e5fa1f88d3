#include "platform/file_identity.h"

#include <windows.h>

namespace platform {

namespace {

    // A file on disk is known by its volume's serial number and its index on it. Anything
    // else (a console, a pipe, a device) is no regular file, known by its handle alone.
    std::optional<FileIdentity> identity_of_handle(HANDLE handle)
    {
        if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
            return std::nullopt;
        BY_HANDLE_FILE_INFORMATION information {};
        if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &information))
            return FileIdentity { 0, reinterpret_cast<std::uintptr_t>(handle), false };
        bool directory = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        return FileIdentity { information.dwVolumeSerialNumber,
            (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow, !directory };
    }

}

std::optional<FileIdentity> identity_of_name(std::string const& name)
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

std::optional<FileIdentity> identity_of_stream(int descriptor)
{
    return identity_of_handle(::GetStdHandle(descriptor == 0 ? STD_INPUT_HANDLE : STD_OUTPUT_HANDLE));
}

}

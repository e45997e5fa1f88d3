#include "platform/file_identity.h"
#include "platform/windows/win32_path.h"

#include <cstring>
#include <windows.h>

namespace platform {

namespace {

    // Wine cannot give GetFileInformationByHandle for a standard handle it inherited
    // from its caller, but gives the file's index through FileIdInfo, without its
    // volume (the serial number there is 0).
    std::optional<FileIdentity> index_alone(HANDLE handle)
    {
        FILE_ID_INFO information {};
        if (!::GetFileInformationByHandleEx(handle, FileIdInfo, &information, sizeof information))
            return std::nullopt;
        std::uint64_t index = 0;
        static_assert(sizeof information.FileId.Identifier >= sizeof index);
        std::memcpy(&index, information.FileId.Identifier, sizeof index); // the 64-bit index of NTFS and FAT
        FILE_STANDARD_INFO standard {};
        bool directory = ::GetFileInformationByHandleEx(handle, FileStandardInfo, &standard, sizeof standard)
            && standard.Directory;
        return FileIdentity { std::nullopt, index, !directory };
    }

    // A file on disk is known by its volume's serial number and its index on it. Anything
    // else (a console, a pipe, a device) is no regular file and has no index; a file on
    // disk the system will not identify has none either, and is refused as any file.
    std::optional<FileIdentity> identity_of_handle(HANDLE handle)
    {
        if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
            return std::nullopt;
        if (::GetFileType(handle) != FILE_TYPE_DISK)
            return FileIdentity { std::nullopt, std::nullopt, false };
        BY_HANDLE_FILE_INFORMATION information {};
        if (!::GetFileInformationByHandle(handle, &information))
            return index_alone(handle).value_or(FileIdentity { std::nullopt, std::nullopt, true });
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
    HANDLE handle = ::CreateFileW(host_path(name).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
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

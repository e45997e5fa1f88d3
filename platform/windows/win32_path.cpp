/*
 * Widens a byte name and adds a long-path prefix only where the full path needs it, falling back
 * to the plain wide name when the full path cannot be had.
 */
#include "platform/windows/win32_path.h"

#include <windows.h>

namespace platform {

std::wstring widened(std::string_view name)
{
    if (name.empty())
        return {};
    // This first call only measures; the size passed in leaves out the terminating null, so the
    // length does too.
    int length = ::MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()), wide.data(), length);
    return wide;
}

namespace {

    bool starts_with(std::wstring const& text, std::wstring const& start) { return text.rfind(start, 0) == 0; }

}

std::wstring host_path(std::string const& name)
{
    std::wstring wide = widened(name);
    if (wide.empty() || starts_with(wide, L"\\\\?\\") || starts_with(wide, L"\\\\.\\"))
        return wide;
    DWORD needed = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    // needed counts the terminating null, and is 0 on failure.
    if (needed < MAX_PATH)
        return wide; // short enough (or no path at all): as Windows always took it
    std::wstring full(needed, L'\0');
    DWORD length = ::GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
    // On success the length leaves out the null, so a value of needed or more means the path no
    // longer fits.
    if (length == 0 || length >= needed)
        return wide;
    full.resize(length);
    // \\server\share\a becomes \\?\UNC\server\share\a, while C:\a becomes \\?\C:\a.
    if (starts_with(full, L"\\\\"))
        return L"\\\\?\\UNC\\" + full.substr(2); // \\server\share\...
    return L"\\\\?\\" + full;
}

}

#include "platform/file_name.h"
#include "platform/windows/win32_path.h"

#include <array>
#include <string>

namespace platform {

namespace {

    wchar_t upper(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

    bool same_letters(std::wstring_view a, std::wstring_view b)
    {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (upper(a[i]) != upper(b[i]))
                return false;
        return true;
    }

    // Windows takes these for its devices in any folder, with any extension, in any
    // case, and with blanks before the extension: "nul.txt" and "COM1 .log" are devices.
    // A port's number may also be the superscript one, two or three of the ANSI code
    // page.
    bool is_device_name(std::string_view name)
    {
        std::wstring const wide = widened(name.substr(0, name.find('.')));
        std::wstring_view base = wide;
        while (!base.empty() && base.back() == L' ')
            base.remove_suffix(1);
        constexpr std::array<std::wstring_view, 6> devices { L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$" };
        for (std::wstring_view device : devices)
            if (same_letters(base, device))
                return true;
        bool numbered_port = base.size() == 4 && (same_letters(base.substr(0, 3), L"COM") || same_letters(base.substr(0, 3), L"LPT"));
        wchar_t const number = numbered_port ? base[3] : L'\0';
        return (number >= L'0' && number <= L'9') || number == L'\u00B9' || number == L'\u00B2' || number == L'\u00B3';
    }

}

NamePlace place_of_name(std::string_view name)
{
    if (name.find_first_of("/\\:") != std::string_view::npos)
        return NamePlace::elsewhere; // a folder, a drive (C:name) or a stream of a file (name:stream)
    return is_device_name(name) ? NamePlace::device : NamePlace::current_directory;
}

// CON and CONIN$ are the console itself, whatever standard input is.
bool names_standard_input(std::string_view) { return false; }

}

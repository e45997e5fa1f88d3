#include "platform/file_name.h"

#include <array>

namespace platform {

namespace {

    char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

    bool same_letters(std::string_view a, std::string_view b)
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
    bool is_device_name(std::string_view name)
    {
        std::string_view base = name.substr(0, name.find('.'));
        while (!base.empty() && base.back() == ' ')
            base.remove_suffix(1);
        constexpr std::array<std::string_view, 6> devices { "CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$" };
        for (std::string_view device : devices)
            if (same_letters(base, device))
                return true;
        bool numbered_port = base.size() == 4 && (same_letters(base.substr(0, 3), "COM") || same_letters(base.substr(0, 3), "LPT"));
        return numbered_port && base[3] >= '0' && base[3] <= '9';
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

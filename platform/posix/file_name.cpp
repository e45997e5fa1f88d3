#include "platform/file_name.h"

namespace platform {

NamePlace place_of_name(std::string_view name)
{
    return name.find('/') == std::string_view::npos ? NamePlace::current_directory : NamePlace::elsewhere;
}

bool names_standard_input(std::string_view name)
{
    return name == "/dev/stdin" || name == "/dev/fd/0" || name == "/proc/self/fd/0";
}

}

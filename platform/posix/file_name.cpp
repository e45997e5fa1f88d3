#include "platform/file_name.h"

namespace platform {

NamePlace place_of_name(std::string_view name)
{
    return name.find('/') == std::string_view::npos ? NamePlace::current_directory : NamePlace::elsewhere;
}

}

#pragma once
// What a name made by a tool (vollist's output named after a volume label) names on
// this host.
#include <string_view>

namespace platform {

enum class NamePlace {
    current_directory, // a file of the current directory
    elsewhere,         // a directory or drive part takes it out of the current directory
    device,            // the host's name of a device, whatever the directory
};

NamePlace place_of_name(std::string_view name);

// True for the names of the host that lead to the process's own standard input
// (/dev/stdin, and any path or link that leads there): opened anew, they would not
// start where the process has read to.
bool names_standard_input(std::string_view name);

}

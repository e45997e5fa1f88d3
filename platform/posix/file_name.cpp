#include "platform/file_name.h"

#include <climits>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace platform {

NamePlace place_of_name(std::string_view name)
{
    return name.find('/') == std::string_view::npos ? NamePlace::current_directory : NamePlace::elsewhere;
}

namespace {

    // The entry of descriptor 0 in this process's own folder of /proc, as its folder's
    // real path gives it: /proc/PID/fd/0, or /proc/PID/task/TID/fd/0 of one of its threads.
    bool is_own_descriptor_zero(std::string_view path)
    {
        std::string const own = "/proc/" + std::to_string(::getpid()) + "/";
        constexpr std::string_view entry = "fd/0";
        if (!path.starts_with(own) || !path.ends_with(entry))
            return false;
        std::string_view between = path.substr(own.size(), path.size() - own.size() - entry.size());
        if (between.empty())
            return true;
        constexpr std::string_view task = "task/";
        return between.size() > task.size() + 1 && between.starts_with(task) && between.back() == '/'
            && between.substr(task.size(), between.size() - task.size() - 1).find_first_not_of("0123456789")
            == std::string_view::npos;
    }

    // The folder's real path; empty when it leads nowhere.
    std::string real_folder(std::string const& folder)
    {
        std::unique_ptr<char, decltype(&std::free)> real(::realpath(folder.c_str(), nullptr), &std::free);
        return real ? std::string(real.get()) : std::string();
    }

}

bool names_standard_input(std::string_view name)
{
    if (name == "/dev/stdin" || name == "/dev/fd/0" || name == "/proc/self/fd/0")
        return true;
    // Any other way to the same entry (/dev/./stdin, a link to /dev/stdin): each link of
    // the last part is followed by hand, since the entry itself is a link to the file
    // that standard input reads, which opened anew would start at its beginning.
    std::string path(name);
    for (int links = 0; links < 40 && !path.empty() && path.back() != '/'; ++links) {
        auto slash = path.rfind('/');
        std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
        std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
        std::string real = real_folder(folder);
        if (real.empty() || last == "." || last == "..")
            return false;
        std::string full = (real == "/" ? "" : real) + "/" + last;
        if (is_own_descriptor_zero(full))
            return true;
        char target[PATH_MAX];
        ssize_t length = ::readlink(full.c_str(), target, sizeof target);
        if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target)
            return false;
        std::string const next(target, static_cast<std::size_t>(length));
        path = next.front() == '/' ? next : real + "/" + next;
    }
    return false;
}

}

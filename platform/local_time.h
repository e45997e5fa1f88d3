#pragma once
// The fields of a moment on the host's clock, in its time zone: what a file system that
// keeps local times (FAT and its kin) showed when the image library turned them into
// seconds through that same zone.
#include <cstdint>

namespace platform {

struct LocalTime {
    int year { 0 };
    int month { 0 }; // 1 to 12
    int day { 0 };
    int hour { 0 };
    int minute { 0 };
    int second { 0 };
};

// False when the host cannot express the moment.
[[nodiscard]] bool local_time_of(std::int64_t seconds_since_1970, LocalTime& time);

}

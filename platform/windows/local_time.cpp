/*
 * Splits a count of seconds into local calendar fields, leaving time untouched when localtime_s
 * refuses the moment.
 */
#include "platform/local_time.h"

#include <ctime>

namespace platform {

bool local_time_of(std::int64_t seconds_since_1970, LocalTime& time)
{
    std::time_t const moment = static_cast<std::time_t>(seconds_since_1970);
    std::tm fields {};
    if (::localtime_s(&fields, &moment) != 0)
        return false;
    // A tm_year of 124 and a tm_mon of 0 become 2024 and 1.
    time = { fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_sec };
    return true;
}

}

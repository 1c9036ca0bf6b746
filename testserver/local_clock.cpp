/*
 * Formats a moment in the process's time zone, to the whole second.
 */
#include "local_clock.h"

#include <ctime>

namespace testserver {

std::string localDateTimeText(std::chrono::system_clock::time_point when)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local {};
    // localtime_r fills this call's own structure, where localtime would share one between
    // threads.
    localtime_r(&seconds, &local);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

std::string localNowText()
{
    return localDateTimeText(std::chrono::system_clock::now());
}

} // namespace testserver

#pragma once

#include <chrono>
#include <string>

namespace testserver {

// A moment as the server writes it in its rows: "yyyy-MM-dd HH:mm:ss", local time. Its first ten
// characters are the day.
std::string localDateTimeText(std::chrono::system_clock::time_point when);

// Now, as localDateTimeText writes it.
std::string localNowText();

} // namespace testserver

#pragma once

#include <nlohmann/json_fwd.hpp>

#include <chrono>

namespace testserver {

// Whether a user row may sign in at `now` (local time): always when its "days", "start_time"
// or "end_time" is absent or null; otherwise when the weekday of `now` is one of its English
// day names (any letter case, separated by ",", blanks around them ignored) and the time of day
// lies between "HH:mm" start and end, both included. An end before the start crosses midnight.
// Unreadable hours refuse. The client applies the same rule; a refused user gets no token.
bool loginPermittedAt(
    const nlohmann::ordered_json& user, std::chrono::system_clock::time_point now);

} // namespace testserver

#pragma once

#include <nlohmann/json_fwd.hpp>

#include <chrono>

namespace testserver {

// Whether a user row's account is open on the day of `now` (local time): from its "start_date"
// to its "end_date", both days included, each read from its first ten characters
// ("yyyy-MM-dd"). An absent, null or empty date sets no bound; any other value closes the
// account, as unreadable hours do. A closed account gets no token.
bool accountOpenAt(const nlohmann::ordered_json& user, std::chrono::system_clock::time_point now);

} // namespace testserver

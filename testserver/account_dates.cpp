/*
 * Decides whether an account is open on a given day by comparing dates as text. boundOf reads each
 * end of the period from the user row, and accountOpenAt closes the account when either is
 * unreadable, before it compares them with today.
 */
#include "account_dates.h"

#include "local_clock.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <regex>
#include <string>

namespace testserver {
namespace {

using Json = nlohmann::ordered_json;

// What a bound says: none, a day "yyyy-MM-dd", or a value that is no day.
struct Bound
{
    bool readable = true;
    std::optional<std::string> day;
};

Bound boundOf(const Json& user, const char* key)
{
    // Static, so the pattern is compiled once and not on each call.
    static const std::regex dayForm(R"(\d{4}-\d{2}-\d{2})");
    const auto member = user.find(key);
    if (member == user.end() || member->is_null())
        return {};
    if (!member->is_string())
        return { false, std::nullopt };
    const std::string text = member->get<std::string>();
    if (text.empty())
        return {};
    // A time after the day is dropped: "2024-05-10T08:00" gives "2024-05-10". A shorter text stays
    // short and fails the match.
    const std::string day = text.substr(0, 10);
    if (!std::regex_match(day, dayForm))
        return { false, std::nullopt };
    return { true, day };
}

} // namespace

bool accountOpenAt(const Json& user, std::chrono::system_clock::time_point now)
{
    const std::string today = localDateTimeText(now).substr(0, 10);
    const Bound start = boundOf(user, "start_date");
    const Bound end = boundOf(user, "end_date");
    if (!start.readable || !end.readable)
        return false;
    // Text order is date order here, because year, month and day come in that order with fixed
    // widths.
    return (!start.day || *start.day <= today) && (!end.day || today <= *end.day);
}

} // namespace testserver

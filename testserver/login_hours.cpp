/*
 * Decides from a user row's days and hours whether a sign-in is allowed at a given moment. The
 * three members are first reduced to text, and one that is missing allows at once. Then the
 * weekday must match, and last the time of day is compared with the bounds in microseconds. Hours
 * that cannot be read refuse.
 */
#include "login_hours.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <ctime>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace testserver {
namespace {

using Json = nlohmann::ordered_json;

// A member as text: a text as it is, another value as its JSON text; none when absent or null.
std::optional<std::string> memberText(const Json& user, const char* key)
{
    const auto member = user.find(key);
    if (member == user.end() || member->is_null())
        return std::nullopt;
    // A number is kept as its digits: a start of 8 becomes "8", which has no colon and so counts
    // as unreadable hours.
    return member->is_string() ? member->get<std::string>() : member->dump();
}

std::string_view trimmed(std::string_view text)
{
    // The cast matters because isspace is undefined for a negative char, such as a byte of an
    // accented letter.
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// 1 (Monday) to 7 (Sunday); 0 for a text that is no weekday name.
int weekdayNumber(std::string_view name)
{
    static const std::array<std::string_view, 7> names { "monday", "tuesday", "wednesday",
        "thursday", "friday", "saturday", "sunday" };
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (std::size_t index = 0; index < names.size(); ++index) {
        if (lower == names.at(index))
            return static_cast<int>(index) + 1;
    }
    return 0;
}

std::optional<long long> integer(std::string_view text)
{
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit, so the end check refuses "8h". A
    // leading blank or "+" is refused too, while a leading "-" is read.
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// Seconds after midnight of an "HH:mm" text (further pieces ignored); none when unreadable.
std::optional<long long> secondsOfDay(const std::string& text)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos)
        return std::nullopt;
    const std::size_t next = text.find(':', colon + 1);
    const std::string_view view(text);
    const auto hour = integer(view.substr(0, colon));
    // For "08:30:15" the colons are at 2 and 5, so the count is 2 and the piece "30". Without a
    // second colon, npos as the count takes the rest.
    const auto minute
        = integer(view.substr(colon + 1, next == std::string::npos ? next : next - colon - 1));
    // The bounds keep the later arithmetic from overflowing: at most 7.2e9 seconds, or 7.2e15
    // microseconds. They are not the limits of a clock, so "24:00" passes and gives 86400.
    if (!hour || !minute || *hour < -1'000'000 || *hour > 1'000'000 || *minute < -60'000'000
        || *minute > 60'000'000)
        return std::nullopt;
    return *hour * 3600 + *minute * 60;
}

} // namespace

bool loginPermittedAt(const Json& user, std::chrono::system_clock::time_point now)
{
    const auto days = memberText(user, "days");
    const auto start = memberText(user, "start_time");
    const auto end = memberText(user, "end_time");
    if (!days || !start || !end)
        return true;

    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local {};
    localtime_r(&seconds, &local);
    std::set<int> weekdays;
    std::string_view rest(*days);
    for (;;) {
        const std::size_t comma = rest.find(',');
        // An unknown name or an empty piece adds 0, which matches no weekday, so it neither allows
        // a day nor spoils the other names.
        weekdays.insert(weekdayNumber(trimmed(rest.substr(0, comma))));
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    // tm_wday counts from Sunday as 0, whereas weekdayNumber gives Sunday 7.
    if (weekdays.count(local.tm_wday == 0 ? 7 : local.tm_wday) == 0)
        return false;

    const auto from = secondsOfDay(*start);
    const auto to = secondsOfDay(*end);
    if (!from || !to)
        return false;
    // The time of day in microseconds, so that a bound is included to the microsecond.
    const auto sinceSecond = std::chrono::duration_cast<std::chrono::microseconds>(
        now - std::chrono::system_clock::from_time_t(seconds));
    const long long nowMicros
        = (static_cast<long long>(local.tm_hour) * 3600 + local.tm_min * 60 + local.tm_sec)
            * 1'000'000
        + sinceSecond.count();
    const long long startMicros = *from * 1'000'000;
    const long long endMicros = *to * 1'000'000;
    if (startMicros <= endMicros)
        return startMicros <= nowMicros && nowMicros <= endMicros;
    // For 22:00 to 06:00, 23:00 passes the first test and 05:00 the second, while noon fails both.
    return startMicros <= nowMicros || nowMicros <= endMicros;
}

} // namespace testserver

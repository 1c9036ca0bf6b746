/*
 * Refuses agenda rows with malformed times by throwing at the first one found. The table name
 * selects an entry of timedTables, which gives the two keys to test and whether seconds may
 * follow; a table without an entry passes untouched. The order check runs last because it compares
 * plain texts, which works only once both have passed the format test.
 */
#include "agenda_times.h"

#include "request_error.h"

#include <array>
#include <string_view>

namespace testserver {
namespace {

struct TimedTable
{
    std::string_view table;
    std::array<const char*, 2> keys;
    bool secondsAllowed;
};

constexpr std::array<TimedTable, 4> timedTables { {
    { "agenda.day", { "key", "value" }, false },
    { "agenda.day_template", { "key", "value" }, false },
    { "agenda.periode", { "start_time", "end_time" }, true },
    { "agenda.rdv", { "start_time", "end_time" }, true },
} };

// The number of two digits at `at`, or -1.
int twoDigitsAt(std::string_view text, std::size_t at)
{
    const char tens = text[at];
    const char units = text[at + 1];
    if (tens < '0' || tens > '9' || units < '0' || units > '9')
        return -1;
    return (tens - '0') * 10 + (units - '0');
}

bool isClockTime(std::string_view text, bool secondsAllowed)
{
    const bool withSeconds = secondsAllowed && text.size() == 8 && text[5] == ':';
    // The length is settled before any character is read: twoDigitsAt indexes without a bounds
    // check and relies on these 5 or 8 characters.
    if ((text.size() != 5 && !withSeconds) || text[2] != ':')
        return false;
    const int hours = twoDigitsAt(text, 0);
    const int minutes = twoDigitsAt(text, 3);
    const int seconds = withSeconds ? twoDigitsAt(text, 6) : 0;
    if (hours < 0 || minutes < 0 || seconds < 0 || minutes > 59 || seconds > 59)
        return false;
    // Hour 24 is accepted only as the very end of the day: "24:00" and "24:00:00" pass, "24:30"
    // and "24:00:01" do not.
    return hours < 24 || (hours == 24 && minutes == 0 && seconds == 0);
}

// The text under `key` when it is a text that is not empty.
std::string_view filledText(const Json& row, const char* key)
{
    const auto value = row.find(key);
    if (value == row.end() || !value->is_string())
        return {};
    // The view points into the string held by `row`, so it must not outlive that row.
    return value->get_ref<const std::string&>();
}

// Two valid "HH:mm" texts compare as the times they stand for.
void checkDayTypeOrder(const std::string& table, const Json& row)
{
    if (table != "agenda.day")
        return;
    const std::string_view start = filledText(row, "key");
    const std::string_view end = filledText(row, "value");
    // Equal times are refused too: "08:00" to "08:00" throws, "08:00" to "24:00" passes.
    if (!start.empty() && !end.empty() && start >= end)
        throw RequestError(400, "\"key\" (début) doit précéder \"value\" (fin)");
}

} // namespace

void checkAgendaTimes(const std::string& table, const Json& row)
{
    if (!row.is_object())
        return;
    for (const TimedTable& timed : timedTables) {
        if (timed.table != table)
            continue;
        for (const char* key : timed.keys) {
            const auto value = row.find(key);
            if (value == row.end() || value->is_null()
                || (value->is_string() && value->get<std::string>().empty()))
                continue;
            if (!value->is_string()
                || !isClockTime(value->get<std::string>(), timed.secondsAllowed))
                throw RequestError(400,
                    std::string("\"") + key + "\" doit être une heure \"HH:mm\" jusqu'à \"24:00\"");
        }
    }
    checkDayTypeOrder(table, row);
}

} // namespace testserver

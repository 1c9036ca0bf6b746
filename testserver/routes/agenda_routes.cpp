// /agenda/client/: a professional's appointments, days and periods for a range of days, and the
// days and appointment counts of a month. These replies are the objects themselves, without the
// envelope. Each carries at most the options' replyMaxBytes of rows (reply_room.h): the range's
// appointments are read page by page (its "nextOffset" names the query's "offset" of the next
// page, which carries the range's days and types again), and a reply whose days or periods did
// not all fit says "incomplete".
#include "reply_room.h"
#include "request_error.h"
#include "route_registry.h"
#include "route_support.h"
#include "routes.h"
#include "server_context.h"

#include <httplib.h>

#include <algorithm>
#include <map>
#include <regex>

namespace testserver {
namespace {

struct AgendaScope
{
    Session session;
    // 0 or less: every professional.
    std::int64_t professional = 0;
};

std::int64_t number(const std::string& text)
{
    try {
        return std::stoll(text);
    } catch (const std::exception&) {
        throw RequestError(400, "Nombre invalide : " + text);
    }
}

// The caller's session, which must be that of the tenant in the path.
AgendaScope scopeOf(ServerContext& context, const httplib::Request& request)
{
    AgendaScope scope { authorize(context, request), number(request.matches[2]) };
    if (number(request.matches[1]) != scope.session.tenant)
        throw RequestError(403, "Agenda refusé pour un autre client");
    return scope;
}

enum class Deleted { leftOut, kept };

// Rows whose `dateKey` (its first ten characters) lies between two days, of the professional
// under `professionalKey` when one is given, deleted ones only when kept, in date order then by
// `orderKey`.
SqlCondition inRange(const char* dateKey, const std::string& first, const std::string& last,
    const char* professionalKey, std::int64_t professional, const char* orderKey,
    Deleted deleted = Deleted::leftOut)
{
    SqlCondition condition;
    condition.where = "substr(json_extract(data, ?), 1, 10) BETWEEN ? AND ?";
    if (deleted == Deleted::leftOut)
        condition.where += " AND coalesce(json_extract(data, '$.is_deleted'), 0) <> 1";
    // Each list is made whole: growing a vector of SqlValue makes g++ 12 at -O2 take the moved
    // null alternative for an uninitialised read.
    if (professional > 0) {
        condition.where += " AND json_extract(data, ?) = ?";
        condition.whereParameters = { std::string("$.") + dateKey, first, last,
            std::string("$.") + professionalKey, professional };
    } else {
        condition.whereParameters = { std::string("$.") + dateKey, first, last };
    }
    condition.orderBy = "json_extract(data, ?), json_extract(data, ?)";
    condition.orderParameters = { std::string("$.") + dateKey, std::string("$.") + orderKey };
    return condition;
}

Json liveRows(ServerContext& context, const Session& session, const char* table)
{
    Json rows = Json::array();
    for (Json& row : context.store.list(table, session.tenant, {}, std::nullopt)) {
        if (integerOr(row, "is_deleted", 0) != 1)
            rows.push_back(withoutSecrets(std::move(row)));
    }
    return rows;
}

// The row marked "is_default" 1, else the first, else `fallback`.
Json defaultOf(const Json& rows, Json fallback)
{
    for (const Json& row : rows) {
        if (integerOr(row, "is_default", 0) == 1)
            return row;
    }
    return rows.empty() ? std::move(fallback) : rows.front();
}

Json builtInDayType(std::int64_t tenant)
{
    return Json { { "id", 0 }, { "id_client", tenant }, { "is_deleted", 0 }, { "id_scale_day", 1 },
        { "id_contact", 0 }, { "name", "Journée" }, { "color", "#FFFFFF" }, { "key", "08:00" },
        { "value", "18:00" }, { "note", "" }, { "flag", 0 }, { "period_time", 30 },
        { "is_default", 1 } };
}

Json builtInPeriodType(std::int64_t tenant)
{
    return Json { { "id", 0 }, { "id_client", tenant }, { "is_deleted", 0 }, { "name", "Libre" },
        { "note", "" }, { "color", "#E0E0E0" }, { "disable_rdv", 0 }, { "key", "" },
        { "value", "" }, { "is_default", 1 }, { "is_public", 0 } };
}

std::string dayOf(const Json& row, const char* key)
{
    const auto value = row.find(key);
    return value != row.end() && value->is_string() ? value->get<std::string>().substr(0, 10)
                                                    : std::string();
}

// The professional's days of the range with their day type and periods; a day that has periods
// but no stored day gets one of the default day type, so that its periods are seen.
Json daysWithPeriods(ServerContext& context, const AgendaScope& scope, const std::string& first,
    const std::string& last, const Json& dayTypes, const Json& defaultDay, ReplyRoom& room)
{
    std::map<std::string, Json> periodsByDay;
    for (Json& period : context.store.list("agenda.periode", scope.session.tenant,
             inRange("date", first, last, "id_user", scope.professional, "start_time"),
             std::nullopt))
        periodsByDay[dayOf(period, "date")].push_back(withoutSecrets(std::move(period)));

    Json days = Json::array();
    for (Json& day : context.store.list("agenda.day_template", scope.session.tenant,
             inRange("day", first, last, "id_contact", scope.professional, "id"), std::nullopt)) {
        Json dayType = nullptr;
        for (const Json& type : dayTypes) {
            if (integerOr(type, "id", -1) == integerOr(day, "id_day", 0))
                dayType = type;
        }
        const std::string date = dayOf(day, "day");
        day["dayType"] = std::move(dayType);
        day["lstRdv"] = Json::array();
        day["lstPeriod"] = periodsByDay.count(date) ? std::move(periodsByDay[date]) : Json::array();
        periodsByDay.erase(date);
        day = withoutSecrets(std::move(day));
        if (room.take(day))
            days.push_back(std::move(day));
    }
    for (auto& [date, periods] : periodsByDay) {
        Json day { { "id", 0 }, { "id_client", scope.session.tenant },
            { "id_contact", scope.professional }, { "is_deleted", 0 },
            { "id_day", integerOr(defaultDay, "id", 0) }, { "day", date }, { "author", "" },
            { "day_message", "" }, { "color", defaultDay.value("color", "") },
            { "key", defaultDay.value("key", "") }, { "value", defaultDay.value("value", "") },
            { "dayType", defaultDay }, { "lstRdv", Json::array() },
            { "lstPeriod", std::move(periods) } };
        if (room.take(day))
            days.push_back(std::move(day));
    }
    return days;
}

// The rows of `table` of the scope's tenant under `condition` that fit in `room`, from `offset` on,
// read from the store a few at a time.
Json rowsThatFit(ServerContext& context, const AgendaScope& scope, const char* table,
    const SqlCondition& condition, std::int64_t offset, ReplyRoom& room)
{
    constexpr std::int64_t chunkRows = 100;
    Json rows = Json::array();
    while (!room.cut()) {
        const std::vector<Json> chunk = context.store.list(table, scope.session.tenant, condition,
            chunkRows, offset + static_cast<std::int64_t>(rows.size()));
        for (const Json& stored : chunk) {
            Json row = withoutSecrets(stored);
            if (!room.take(row))
                break;
            rows.push_back(std::move(row));
        }
        if (static_cast<std::int64_t>(chunk.size()) < chunkRows)
            break;
    }
    return rows;
}

void rangeReply(
    ServerContext& context, const httplib::Request& request, httplib::Response& response)
{
    const AgendaScope scope = scopeOf(context, request);
    const std::string first = dayText(request.matches[3]);
    const std::string last = dayText(request.matches[4]);
    const std::int64_t offset = queryOffset(request);
    const Json dayTypes = liveRows(context, scope.session, "agenda.day");
    const Json periodTypes = liveRows(context, scope.session, "agenda.type_periode");
    const Json defaultDay = defaultOf(dayTypes, builtInDayType(scope.session.tenant));

    Json reply = Json::object();
    reply["day1"] = first;
    reply["day2"] = last;
    reply["defaultDay"] = defaultDay;
    reply["defaultTypePeriod"] = defaultOf(periodTypes, builtInPeriodType(scope.session.tenant));
    reply["lstDayType"] = dayTypes;
    reply["lstPeriodType"] = periodTypes;
    // The tenant's types first, then the days with their periods, then the appointments in the
    // room left; the days that do not fit are left out and the reply says so.
    ReplyRoom days(context.options.replyMaxBytes);
    days.take(reply);
    reply["lstDayTemplate"]
        = daysWithPeriods(context, scope, first, last, dayTypes, defaultDay, days);
    const std::size_t used = replyBytes(reply);
    ReplyRoom rdvs(context.options.replyMaxBytes - std::min(used, context.options.replyMaxBytes));
    // Deleted appointments too: the agenda shows them on demand.
    reply["lstRdv"] = rowsThatFit(context, scope, "agenda.rdv",
        inRange(
            "date_rdv", first, last, "id_prof", scope.professional, "start_time", Deleted::kept),
        offset, rdvs);
    if (rdvs.cut())
        reply[nextOffsetKey] = offset + static_cast<std::int64_t>(reply["lstRdv"].size());
    if (days.cut())
        reply[incompleteKey] = true;
    send(response, 200, reply);
}

void monthReply(
    ServerContext& context, const httplib::Request& request, httplib::Response& response)
{
    const AgendaScope scope = scopeOf(context, request);
    const std::string month = dayText(request.matches[3]).substr(0, 7);
    const std::string first = month + "-01";
    const std::string last = month + "-31";

    ReplyRoom room(context.options.replyMaxBytes);
    const Json days = rowsThatFit(context, scope, "agenda.day_template",
        inRange("day", first, last, "id_contact", scope.professional, "id"), 0, room);
    std::map<std::string, std::int64_t> counts;
    for (const Json& rdv : context.store.list("agenda.rdv", scope.session.tenant,
             inRange("date_rdv", first, last, "id_prof", scope.professional, "start_time"),
             std::nullopt))
        ++counts[dayOf(rdv, "date_rdv")];
    Json counted = Json::array();
    for (const auto& [date, count] : counts)
        counted.push_back(Json { { "date_rdv", date }, { "nb_rdv", count } });
    Json reply { { "lstDayTemplate", days }, { "lstCountedRdvs", std::move(counted) } };
    if (room.cut())
        reply[incompleteKey] = true;
    send(response, 200, reply);
}

} // namespace

void registerAgendaRoutes(RouteRegistry& routes)
{
    routes.get(R"(/agenda/client/(-?\d+)/prof/(-?\d+)/day1/([^/]+)/day2/([^/]+)/rdvs)", rangeReply);
    routes.get(R"(/agenda/client/(-?\d+)/prof/(-?\d+)/day1/([^/]+)/month)", monthReply);
}

} // namespace testserver

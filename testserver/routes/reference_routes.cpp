// /initialObjects/: the tenant's reference bundle for a window of dates (the reminders are those
// of the window), in the envelope. The lookup rows (sites, rooms, statuses, types, categories)
// come with their "is_deleted" as stored, deleted ones included, as the reference data screen
// needs them to restore a row; the other lists hold the rows in use. No row answers its secret
// keys.
#include "request_error.h"
#include "route_registry.h"
#include "route_support.h"
#include "routes.h"
#include "server_context.h"

#include <httplib.h>

#include <regex>

namespace testserver {
namespace {

bool isLive(const Json& row)
{
    return integerOr(row, "is_deleted", 0) != 1;
}

// The tenant's rows of `table` that `keep` accepts.
template<typename Keep>
Json allRowsOf(ServerContext& context, const Session& session, const char* table, Keep keep)
{
    Json rows = Json::array();
    for (Json& row : context.store.list(table, session.tenant, {}, std::nullopt)) {
        if (keep(row))
            rows.push_back(withoutSecrets(std::move(row)));
    }
    return rows;
}

Json allRowsOf(ServerContext& context, const Session& session, const char* table)
{
    return allRowsOf(context, session, table, [](const Json&) { return true; });
}

// The tenant's rows of `table` that are not deleted and that `keep` accepts.
template<typename Keep>
Json rowsOf(ServerContext& context, const Session& session, const char* table, Keep keep)
{
    return allRowsOf(
        context, session, table, [&keep](const Json& row) { return isLive(row) && keep(row); });
}

Json rowsOf(ServerContext& context, const Session& session, const char* table)
{
    return rowsOf(context, session, table, [](const Json&) { return true; });
}

std::string textOf(const Json& row, const char* key)
{
    const auto value = row.find(key);
    return value != row.end() && value->is_string() ? value->get<std::string>() : std::string();
}

// The sites, each with its own rooms.
Json sitesWithRooms(const Json& sites, const Json& rooms)
{
    Json withRooms = sites;
    for (Json& site : withRooms) {
        Json own = Json::array();
        for (const Json& room : rooms) {
            if (integerOr(room, "id_site", -1) == integerOr(site, "id", 0))
                own.push_back(room);
        }
        site["lstLocals"] = std::move(own);
    }
    return withRooms;
}

void referenceBundle(
    ServerContext& context, const httplib::Request& request, httplib::Response& response)
{
    const Session session = authorize(context, request);
    const std::string first = dayText(request.matches[1]);
    const std::string last = dayText(request.matches[2]);
    const Json rooms = allRowsOf(context, session, "location.local");

    Json data = Json::object();
    data["lstSites"] = sitesWithRooms(allRowsOf(context, session, "location.site"), rooms);
    data["lstLocals"] = rooms;
    data["lstStatus"] = allRowsOf(context, session, "public.status");
    data["lstTypes"] = allRowsOf(context, session, "public.type");
    data["lstCategories"] = allRowsOf(context, session, "public.category");
    data["lstReminders"] = rowsOf(context, session, "public.reminder", [&](const Json& row) {
        const std::string day = textOf(row, "reminderdate").substr(0, 10);
        return day >= first && day <= last;
    });
    // Each user with its roles, by which the agenda tells the professionals (a row that carries
    // its own role list keeps it).
    Json users = rowsOf(context, session, "person.user");
    for (Json& user : users) {
        if (!user.contains("lstRoles"))
            user["lstRoles"] = rolesOf(context, user);
    }
    data["lstUsers"] = std::move(users);
    data["lstPublicProducts"] = rowsOf(context, session, "product.item",
        [](const Json& row) { return integerOr(row, "is_public", 0) == 1; });
    // Templates are the forms filled for no template.
    data["lstForms"] = rowsOf(context, session, "public.form",
        [](const Json& row) { return integerOr(row, "id_form", 0) == 0; });
    // The tenant's own company is its company row marked "is_owner" 1.
    const Json owners = rowsOf(context, session, "person.company", [&](const Json& row) {
        return integerOr(row, "is_owner", 0) == 1
            && integerOr(row, "id_client", 0) == session.tenant;
    });
    data["company"] = owners.empty() ? Json(nullptr) : Json::array({ owners.front() });
    send(response, 200, envelope("initialObjects", true, "Données de référence", std::move(data)));
}

} // namespace

void registerReferenceRoutes(RouteRegistry& routes)
{
    routes.get(R"(/initialObjects/date1/([^/]+)/date2/([^/]+))", referenceBundle);
}

} // namespace testserver

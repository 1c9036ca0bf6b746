// /initialObjects/: the tenant's reference bundle for a window of dates (the reminders are those
// of the window), in the envelope. The lookup rows (sites, rooms, statuses, types, categories)
// come with their "is_deleted" as stored, deleted ones included, as the reference data screen
// needs them to restore a row; the other lists hold the rows in use. No row answers its secret
// keys. Each list holds at most maxListRows rows; "totals" gives each list's whole count.
#include "bundle_lists.h"
#include "request_error.h"
#include "route_registry.h"
#include "route_support.h"
#include "routes.h"
#include "server_context.h"
#include "write_rules.h"

#include <httplib.h>

#include <iostream>

namespace testserver {
namespace {

// One list of the bundle: at most maxListRows rows, as every list reply. A list cut short is
// logged, and its whole count is sent in the reply's "totals" under the list's name.
class BundleList
{
public:
    BundleList(ServerContext& context, const Session& session, Json& totals)
        : m_context(context)
        , m_session(session)
        , m_totals(totals)
    { }

    Json rows(const char* name, const char* table, const SqlCondition& condition)
    {
        Json rows = Json::array();
        for (Json& row : m_context.store.list(
                 table, m_session.tenant, condition, static_cast<std::int64_t>(maxListRows)))
            rows.push_back(withoutSecrets(std::move(row)));
        const std::int64_t total = rows.size() < maxListRows
            ? static_cast<std::int64_t>(rows.size())
            : m_context.store.count(table, m_session.tenant, condition);
        m_totals[name] = total;
        if (total > static_cast<std::int64_t>(rows.size()))
            std::clog << "initialObjects: " << name << " cut to " << rows.size() << " of " << total
                      << " rows for client " << m_session.tenant << '\n';
        return rows;
    }

    // The bundle's own rows of `table` (bundle_lists.h).
    Json rows(const char* name, const char* table)
    {
        return rows(name, table, *bundleRowsOf(table));
    }

private:
    ServerContext& m_context;
    const Session& m_session;
    Json& m_totals;
};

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
    Json totals = Json::object();
    BundleList lists(context, session, totals);
    const Json rooms = lists.rows("lstLocals", "location.local");

    Json data = Json::object();
    data["lstSites"] = sitesWithRooms(lists.rows("lstSites", "location.site"), rooms);
    data["lstLocals"] = rooms;
    data["lstStatus"] = lists.rows("lstStatus", "public.status");
    data["lstTypes"] = lists.rows("lstTypes", "public.type");
    data["lstCategories"] = lists.rows("lstCategories", "public.category");
    SqlCondition window = *bundleRowsOf("public.reminder");
    window.where += " AND substr(json_extract(data, '$.reminderdate'), 1, 10) BETWEEN ? AND ?";
    window.whereParameters = { first, last };
    data["lstReminders"] = lists.rows("lstReminders", "public.reminder", window);
    // Each user with its roles, by which the agenda tells the professionals (a row that carries
    // its own role list keeps it).
    Json users = lists.rows("lstUsers", "person.user");
    for (Json& user : users) {
        if (!user.contains("lstRoles"))
            user["lstRoles"] = rolesOf(context, user);
    }
    data["lstUsers"] = std::move(users);
    data["lstPublicProducts"] = lists.rows("lstPublicProducts", "product.item");
    // Templates are the forms filled for no template.
    data["lstForms"] = lists.rows("lstForms", "public.form");
    // The tenant's own company is its company row marked "is_owner" 1.
    SqlCondition owner = rowsInUse();
    owner.where += " AND json_extract(data, '$.is_owner') = 1 AND id_client = ?";
    owner.whereParameters.push_back(session.tenant);
    const std::vector<Json> owners = context.store.list("person.company", session.tenant, owner, 1);
    data["company"]
        = owners.empty() ? Json(nullptr) : Json::array({ withoutSecrets(owners.front()) });
    data["totals"] = std::move(totals);
    send(response, 200, envelope("initialObjects", true, "Données de référence", std::move(data)));
}

} // namespace

void registerReferenceRoutes(RouteRegistry& routes)
{
    routes.get(R"(/initialObjects/date1/([^/]+)/date2/([^/]+))", referenceBundle);
}

} // namespace testserver

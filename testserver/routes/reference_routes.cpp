// /initialObjects/: the tenant's reference bundle for a window of dates (the reminders are those
// of the window), in the envelope. The lookup rows (sites, rooms, statuses, types, categories)
// come with their "is_deleted" as stored, deleted ones included, as the reference data screen
// needs them to restore a row; the other lists hold the rows in use. No row answers its secret
// keys. Each list holds at most maxListRows rows, and the whole bundle at most the options'
// bundleMaxBytes of rows, so that the program can always read it: the lists take that room in
// the order of what the program cannot do without (lookups, company, users, form templates,
// products, reminders), each list the rows that fit in its order. "totals" gives each list's
// whole count, so that the program tells what it was not sent; the rows left out are found by
// the search and by the paged list reads.
#include "bundle_lists.h"
#include "request_error.h"
#include "route_registry.h"
#include "route_support.h"
#include "routes.h"
#include "server_context.h"
#include "write_rules.h"

#include <httplib.h>

#include <functional>
#include <iostream>

namespace testserver {
namespace {

// The lists of one bundle and the bytes of rows it may still carry.
class BundleLists
{
public:
    // Completes a row before it is measured (a site's rooms, a user's roles).
    using Shape = std::function<void(Json&)>;

    BundleLists(ServerContext& context, const Session& session)
        : m_context(context)
        , m_session(session)
        , m_room(context.options.bundleMaxBytes)
    { }

    // The rows of `table` under `condition` that fit, at most maxListRows; the list's whole count
    // goes to totals() under `name`, and a list cut short is logged.
    Json rows(
        const char* name, const char* table, const SqlCondition& condition, const Shape& shape = {})
    {
        Json rows = Json::array();
        bool full = false;
        for (Json& row : m_context.store.list(
                 table, m_session.tenant, condition, static_cast<std::int64_t>(maxListRows))) {
            if (shape)
                shape(row);
            if (!take(row)) {
                full = true;
                break;
            }
            rows.push_back(withoutSecrets(std::move(row)));
        }
        const std::int64_t total = !full && rows.size() < maxListRows
            ? static_cast<std::int64_t>(rows.size())
            : m_context.store.count(table, m_session.tenant, condition);
        m_totals[name] = total;
        if (total > static_cast<std::int64_t>(rows.size()))
            std::clog << "initialObjects: " << name << " cut to " << rows.size() << " of " << total
                      << " rows for client " << m_session.tenant << (full ? " (bytes)" : "")
                      << '\n';
        return rows;
    }

    // The bundle's own rows of `table` (bundle_lists.h).
    Json rows(const char* name, const char* table, const Shape& shape = {})
    {
        return rows(name, table, *bundleRowsOf(table), shape);
    }

    // Takes the room of `row` when it fits in what the bundle may still carry.
    bool take(const Json& row)
    {
        const std::size_t bytes = row.dump().size() + 1;
        if (bytes > m_room)
            return false;
        m_room -= bytes;
        return true;
    }

    Json totals() const { return m_totals; }

private:
    ServerContext& m_context;
    const Session& m_session;
    std::size_t m_room;
    Json m_totals = Json::object();
};

// The tenant's own company: its company row marked "is_owner" 1, when the bundle has room.
Json ownCompany(ServerContext& context, const Session& session, BundleLists& lists)
{
    SqlCondition owner = rowsInUse();
    owner.where += " AND json_extract(data, '$.is_owner') = 1 AND id_client = ?";
    owner.whereParameters.push_back(session.tenant);
    const std::vector<Json> owners = context.store.list("person.company", session.tenant, owner, 1);
    if (owners.empty() || !lists.take(owners.front()))
        return nullptr;
    return Json::array({ withoutSecrets(owners.front()) });
}

void referenceBundle(
    ServerContext& context, const httplib::Request& request, httplib::Response& response)
{
    const Session session = authorize(context, request);
    const std::string first = dayText(request.matches[1]);
    const std::string last = dayText(request.matches[2]);
    BundleLists lists(context, session);

    const Json rooms = lists.rows("lstLocals", "location.local");
    // Each site with its own rooms.
    Json sites = lists.rows("lstSites", "location.site", [&rooms](Json& site) {
        Json own = Json::array();
        for (const Json& room : rooms) {
            if (integerOr(room, "id_site", -1) == integerOr(site, "id", 0))
                own.push_back(room);
        }
        site["lstLocals"] = std::move(own);
    });
    Json statuses = lists.rows("lstStatus", "public.status");
    Json types = lists.rows("lstTypes", "public.type");
    Json categories = lists.rows("lstCategories", "public.category");
    Json company = ownCompany(context, session, lists);
    // Each user with its roles, by which the agenda tells the professionals (a row that carries
    // its own role list keeps it).
    Json users = lists.rows("lstUsers", "person.user", [&context](Json& user) {
        if (!user.contains("lstRoles"))
            user["lstRoles"] = rolesOf(context, user);
    });
    // Templates are the forms filled for no template.
    Json forms = lists.rows("lstForms", "public.form");
    Json products = lists.rows("lstPublicProducts", "product.item");
    SqlCondition window = *bundleRowsOf("public.reminder");
    window.where += " AND substr(json_extract(data, '$.reminderdate'), 1, 10) BETWEEN ? AND ?";
    window.whereParameters = { first, last };
    Json reminders = lists.rows("lstReminders", "public.reminder", window);

    Json data = Json::object();
    data["lstSites"] = std::move(sites);
    data["lstLocals"] = rooms;
    data["lstStatus"] = std::move(statuses);
    data["lstTypes"] = std::move(types);
    data["lstCategories"] = std::move(categories);
    data["lstReminders"] = std::move(reminders);
    data["lstUsers"] = std::move(users);
    data["lstPublicProducts"] = std::move(products);
    data["lstForms"] = std::move(forms);
    data["company"] = std::move(company);
    data["totals"] = lists.totals();
    send(response, 200, envelope("initialObjects", true, "Données de référence", std::move(data)));
}

} // namespace

void registerReferenceRoutes(RouteRegistry& routes)
{
    routes.get(R"(/initialObjects/date1/([^/]+)/date2/([^/]+))", referenceBundle);
}

} // namespace testserver

/*
 * Holds what the route handlers share: building JSON replies, finding the caller's session,
 * judging roles and rights, and reading typed fields out of a body. A guarded handler calls
 * authorize() first, since the right checks take the session it returns. Those checks then read
 * the user's row and its role rows from the store, within the session's tenant. Helpers that
 * refuse throw a RequestError, which the route wrapper turns into an error envelope, so handlers
 * need no error branches of their own.
 */
#include "route_support.h"

#include "known_tables.h"
#include "reply_encoding.h"
#include "request_error.h"
#include "server_context.h"

#include <httplib.h>

#include <regex>
#include <vector>

namespace testserver {

Json envelope(const std::string& type, bool success, const std::string& message, Json data)
{
    return Json { { "type", type }, { "success", success }, { "message", message },
        { "data", std::move(data) } };
}

void send(httplib::Response& response, int status, const Json& body)
{
    response.status = status;
    // A text that is not valid UTF-8 (a path's bytes quoted in a refusal) is shown with U+FFFD
    // rather than failing the reply.
    response.set_content(
        body.dump(-1, ' ', false, Json::error_handler_t::replace), jsonContentType);
}

void sendError(httplib::Response& response, int status, const std::string& message)
{
    // The null data keeps the "data" key present, so a client finds the same four keys in an error
    // as in a success.
    send(response, status, envelope("error", false, message, nullptr));
}

std::string bearerToken(const httplib::Request& request)
{
    static const std::string scheme = "Bearer ";
    const std::string header = request.get_header_value("Authorization");
    // The prefix is compared with its case and its blank: "Bearer abc" gives "abc", while "bearer
    // abc" gives the empty text. A header shorter than the prefix simply compares unequal.
    return header.compare(0, scheme.size(), scheme) == 0 ? header.substr(scheme.size())
                                                         : std::string();
}

namespace {

// The role ids of a user row: a list, or a text holding one.
std::vector<std::int64_t> roleIds(const Json& user)
{
    const auto found = user.find("roles");
    if (found == user.end())
        return {};
    Json roles = *found;
    // A text such as "[3,7]" is parsed into the list it holds; one that cannot be read becomes
    // null and so yields no ids.
    if (roles.is_string())
        roles = readJson(roles.get<std::string>()).value_or(Json());
    std::vector<std::int64_t> ids;
    if (roles.is_array()) {
        for (const Json& id : roles) {
            // Entries that are not integers are skipped, so [3,"7",9] gives 3 and 9.
            if (id.is_number_integer())
                ids.push_back(id.get<std::int64_t>());
        }
    }
    return ids;
}

// A deleted role grants nothing.
bool isLiveRole(const Json& role)
{
    return integerOr(role, "is_deleted", 0) == 0;
}

bool roleGrants(const Json& role, const std::string& right)
{
    if (!isLiveRole(role))
        return false;
    // Comes before the look at "rights", so an Admin role grants any right even when its row has
    // no such list.
    if (textEquals(role, "name", "Admin"))
        return true;
    const auto rights = role.find("rights");
    if (rights == role.end() || !rights->is_array())
        return false;
    for (const Json& held : *rights) {
        if (held.is_string() && held.get<std::string>() == right)
            return true;
    }
    return false;
}

} // namespace

Json rolesOf(ServerContext& context, const Json& user)
{
    const std::int64_t tenant = integerOr(user, "id_client", 0);
    Json roles = Json::array();
    for (const std::int64_t id : roleIds(user)) {
        // An id without a stored role adds nothing, and the result follows the order of the user's
        // ids. With ids 3, 8, 9 and no role 8, it holds roles 3 and 9.
        for (Json& role : context.store.list("security.role", tenant, keyEquals("id", id), 1))
            roles.push_back(std::move(role));
    }
    return roles;
}

bool holdsRight(ServerContext& context, const Json& user, const std::string& right)
{
    const std::int64_t tenant = integerOr(user, "id_client", 0);
    for (const std::int64_t id : roleIds(user)) {
        for (const Json& role :
            context.store.list("security.role", tenant, keyEquals("id", id), 1)) {
            // Rights are not combined across roles: one role has to grant the right by itself, and
            // the search stops there.
            if (roleGrants(role, right))
                return true;
        }
    }
    return false;
}

bool holdsAdminRole(ServerContext& context, const Json& user)
{
    const std::int64_t tenant = integerOr(user, "id_client", 0);
    for (const std::int64_t id : roleIds(user)) {
        for (const Json& role :
            context.store.list("security.role", tenant, keyEquals("id", id), 1)) {
            // Goes by the role's name alone: a role that lists many rights under another name does
            // not count.
            if (isLiveRole(role) && textEquals(role, "name", "Admin"))
                return true;
        }
    }
    return false;
}

Session authorize(ServerContext& context, const httplib::Request& request)
{
    const std::optional<Session> session = context.sessions.find(bearerToken(request));
    if (!session)
        throw RequestError(401, "Jeton absent ou invalide");
    return *session;
}

void requireRight(ServerContext& context, const Session& session, const std::string& right)
{
    // The row is read anew at each call, so a change to the user's roles applies to sessions
    // already open. A user whose row is not found is refused like one without the right.
    const auto users
        = context.store.list("person.user", session.tenant, keyEquals("id", session.userId), 1);
    if (users.empty() || !holdsRight(context, users.front(), right))
        throw RequestError(403, "Droit insuffisant : " + right);
}

void requireAdminRole(ServerContext& context, const Session& session)
{
    const auto users
        = context.store.list("person.user", session.tenant, keyEquals("id", session.userId), 1);
    if (users.empty() || !holdsAdminRole(context, users.front()))
        throw RequestError(403, "Droit insuffisant : rôle Admin requis");
}

Json bodyObject(const httplib::Request& request)
{
    std::optional<Json> body = readJson(request.body);
    if (!body || !body->is_object())
        throw RequestError(400, "Le corps de la requête doit être un objet JSON");
    return std::move(*body);
}

std::string requiredText(const Json& body, const char* key)
{
    const auto found = body.find(key);
    if (found == body.end() || !found->is_string())
        throw RequestError(400, std::string("\"") + key + "\" doit être un texte");
    return found->get<std::string>();
}

std::string knownTable(const Json& body)
{
    const std::string table = requiredText(body, "table");
    if (!isKnownTable(table))
        throw RequestError(400, "Table inconnue : " + table);
    return table;
}

std::string conditionText(const Json& body)
{
    const auto found = body.find("condition");
    if (found == body.end() || found->is_null())
        return {};
    if (!found->is_string())
        throw RequestError(400, "\"condition\" doit être un texte");
    return found->get<std::string>();
}

std::int64_t limitOf(const Json& body)
{
    const auto found = body.find("limit");
    if (found == body.end() || found->is_null())
        return 50;
    // Zero passes, while 10.5 and "10" are refused. An unsigned number too large for 64 signed
    // bits turns negative in the conversion and is refused too.
    if (!found->is_number_integer() || found->get<std::int64_t>() < 0)
        throw RequestError(400, "\"limit\" doit être un entier positif");
    return found->get<std::int64_t>();
}

bool textEquals(const Json& row, const char* key, const std::string& expected)
{
    const auto found = row.find(key);
    return found != row.end() && found->is_string() && found->get<std::string>() == expected;
}

std::int64_t integerOr(const Json& row, const char* key, std::int64_t fallback)
{
    const auto found = row.find(key);
    // A value of another type counts as absent: a row with "id" as the text "12" gives the
    // fallback, not 12.
    return found != row.end() && found->is_number_integer() ? found->get<std::int64_t>() : fallback;
}

SqlCondition keyEquals(const std::string& key, SqlValue value)
{
    // Both the JSON path and the value are bound as parameters, in the order of the question
    // marks: keyEquals("id", 7) binds "$.id", then 7. A row without the key extracts NULL, which
    // equals nothing, so it never matches.
    return SqlCondition { "json_extract(data, ?) = ?", { "$." + key, std::move(value) }, {}, {} };
}

std::string dayText(const std::string& text)
{
    // Static, so the pattern is compiled once. The whole text has to fit it: "2024-03-05" passes,
    // "2024-03-05T10:00" does not.
    static const std::regex form(R"(\d{4}-\d{2}-\d{2})");
    if (!std::regex_match(text, form))
        throw RequestError(400, "Date invalide : " + text);
    return text;
}

} // namespace testserver

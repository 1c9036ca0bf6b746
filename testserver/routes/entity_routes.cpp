// /entity/: the search of contacts, companies and products, the read of one of them with its
// child lists, and the read of a case with its entries and documents. The search and a case's
// entries carry at most the options' replyMaxBytes of rows (reply_room.h): the envelope's
// "nextOffset" names the query's "offset" from which they go on; a case whose documents did not
// all fit says "incomplete".
#include "reply_room.h"
#include "request_error.h"
#include "route_registry.h"
#include "route_support.h"
#include "routes.h"
#include "server_context.h"
#include "text_fold.h"
#include "write_rules.h"

#include <httplib.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace testserver {
namespace {

// The most rows a search answers when it names no "limit".
constexpr std::size_t defaultSearchLimit = 200;

struct EntityKind
{
    std::string_view name;
    const char* table;
    // The keys a search looks in: the names, the phone and the e-mail.
    std::array<const char*, 5> searched;
};

constexpr std::array<EntityKind, 3> entityKinds { {
    { "person", "person.contact", { "firstname", "lastname", "phone", "mobile", "email" } },
    { "company", "person.company", { "name", "shortname", "phone", "mobile", "email" } },
    { "product", "product.item", { "name", "ref", nullptr, nullptr, nullptr } },
} };

const EntityKind& kindOf(const std::string& name)
{
    for (const EntityKind& kind : entityKinds) {
        if (kind.name == name)
            return kind;
    }
    throw RequestError(400, "Type d'entité inconnu : " + name);
}

std::int64_t idOf(const std::string& text)
{
    try {
        return std::stoll(text);
    } catch (const std::exception&) {
        throw RequestError(400, "Identifiant invalide");
    }
}

bool isDeleted(const Json& row)
{
    return integerOr(row, "is_deleted", 0) == 1;
}

bool matches(const Json& row, const EntityKind& kind, const std::string& folded)
{
    for (const char* key : kind.searched) {
        if (!key)
            continue;
        const auto value = row.find(key);
        if (value != row.end() && value->is_string()
            && foldText(value->get<std::string>()).find(folded) != std::string::npos)
            return true;
    }
    return false;
}

// The search's "limit" parameter: a whole number up to maxListRows, as the lists take it.
std::size_t searchLimitOf(const httplib::Request& request)
{
    if (!request.has_param("limit"))
        return defaultSearchLimit;
    const std::string text = request.get_param_value("limit");
    if (text.empty()
        || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        throw RequestError(400, "\"limit\" doit être un entier positif");
    if (text.size() > 9 || std::stoul(text) > maxListRows)
        throw RequestError(
            400, "\"limit\" trop grand : " + std::to_string(maxListRows) + " lignes au plus");
    return std::stoul(text);
}

void search(ServerContext& context, const httplib::Request& request, httplib::Response& response)
{
    const Session session = authorize(context, request);
    const EntityKind& kind = kindOf(request.matches[1]);
    const std::string folded = foldText(request.matches[2]);
    const std::size_t limit = searchLimitOf(request);
    const std::int64_t offset = queryOffset(request);
    ReplyRoom room(context.options.replyMaxBytes);
    Json rows = Json::array();
    std::int64_t passed = 0;
    for (Json& row : context.store.list(kind.table, session.tenant, {}, std::nullopt)) {
        if (rows.size() == limit)
            break;
        if (isDeleted(row) || !matches(row, kind, folded) || passed++ < offset)
            continue;
        row = withoutSecrets(std::move(row));
        if (!room.take(row))
            break;
        rows.push_back(std::move(row));
    }
    Json reply = envelope("search", true, "Résultats de la recherche", std::move(rows));
    if (room.cut())
        reply[nextOffsetKey] = offset + static_cast<std::int64_t>(reply["data"].size());
    send(response, 200, reply);
}

// The rows of `table` of the tenant whose `key` equals `value`.
Json rowsWhere(ServerContext& context, const Session& session, const char* table,
    const std::string& key, SqlValue value)
{
    Json rows = Json::array();
    // Deactivated children are answered too: the record views hide them unless the user asks
    // to see them, and restore them from there.
    for (Json& row :
        context.store.list(table, session.tenant, keyEquals(key, std::move(value)), std::nullopt))
        rows.push_back(withoutSecrets(std::move(row)));
    return rows;
}

// The child rows that name the record as their owner ("resource" and "id_resource").
Json ownedRows(ServerContext& context, const Session& session, const char* table,
    const std::string& resource, std::int64_t id)
{
    Json rows = Json::array();
    for (Json& row : rowsWhere(context, session, table, "id_resource", id)) {
        if (textEquals(row, "resource", resource))
            rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<Json> rowById(
    ServerContext& context, const Session& session, const char* table, std::int64_t id)
{
    std::vector<Json> rows = context.store.list(table, session.tenant, keyEquals("id", id), 1);
    if (rows.empty())
        return std::nullopt;
    return withoutSecrets(std::move(rows.front()));
}

void readEntity(
    ServerContext& context, const httplib::Request& request, httplib::Response& response)
{
    const Session session = authorize(context, request);
    const EntityKind& kind = kindOf(request.matches[1]);
    const std::int64_t id = idOf(request.matches[2]);
    std::optional<Json> row = rowById(context, session, kind.table, id);
    if (!row) {
        send(response, 200, envelope("entity", true, "Aucun objet", nullptr));
        return;
    }
    const std::string resource(kind.name);
    (*row)["lstAddress"] = ownedRows(context, session, "location.address", resource, id);
    (*row)["lstCommunication"] = ownedRows(context, session, "person.communication", resource, id);
    // Extra information names its owner "ex_person" or "ex_company".
    (*row)["lstExtraInfo"] = ownedRows(context, session, "public.extra_info", "ex_" + resource, id);
    Json lines = ownedRows(context, session, "product.item_resource", resource, id);
    // A line's information entries name it as "product_person" or "product_company".
    for (Json& line : lines) {
        line["lstExtraInfo"] = ownedRows(
            context, session, "public.extra_info", "product_" + resource, integerOr(line, "id", 0));
    }
    (*row)["lstItemResource"] = std::move(lines);
    if (kind.name == "person") {
        Json relations = rowsWhere(context, session, "person.relation", "id_contact_a", id);
        for (Json& other : rowsWhere(context, session, "person.relation", "id_contact_b", id))
            relations.push_back(std::move(other));
        (*row)["lstRelation"] = std::move(relations);
        (*row)["lstContactCompany"]
            = rowsWhere(context, session, "person.contact_company", "id_contact", id);
    }
    send(response, 200, envelope("entity", true, "Objet trouvé", std::move(*row)));
}

void readCase(ServerContext& context, const httplib::Request& request, httplib::Response& response)
{
    const Session session = authorize(context, request);
    const std::int64_t id = idOf(request.matches[1]);
    std::optional<Json> row = rowById(context, session, "public.case", id);
    if (!row) {
        send(response, 200, envelope("case", true, "Aucun objet", nullptr));
        return;
    }
    // The case's entries from the query's offset, then, with the page that ends them, its
    // documents in the room left.
    const std::int64_t offset = queryOffset(request);
    ReplyRoom room(context.options.replyMaxBytes);
    room.take(*row);
    Json lines = Json::array();
    std::int64_t passed = 0;
    for (Json& line : rowsWhere(context, session, "public.case_history", "id_case", id)) {
        if (passed++ < offset)
            continue;
        if (!room.take(line))
            break;
        lines.push_back(std::move(line));
    }
    const bool linesCut = room.cut();
    Json documents = Json::array();
    if (!linesCut) {
        for (Json& document : ownedRows(context, session, "public.document", "case", id)) {
            if (!room.take(document))
                break;
            documents.push_back(std::move(document));
        }
    }
    const std::size_t lineCount = lines.size();
    (*row)["lstCaseHistory"] = std::move(lines);
    (*row)["lstDocuments"] = std::move(documents);
    Json reply = envelope("case", true, "Dossier trouvé", std::move(*row));
    if (linesCut)
        reply[nextOffsetKey] = offset + static_cast<std::int64_t>(lineCount);
    else if (room.cut())
        reply[incompleteKey] = true;
    send(response, 200, reply);
}

} // namespace

void registerEntityRoutes(RouteRegistry& routes)
{
    routes.get(R"(/entity/([a-z]+)/criteria/(.+))", search);
    routes.get(R"(/entity/case/detail/(-?\d+))", readCase);
    routes.get(R"(/entity/([a-z]+)/(-?\d+))", readEntity);
}

} // namespace testserver

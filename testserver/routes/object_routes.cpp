#include "admin_rows.h"
#include "agenda_times.h"
#include "bill_children.h"
#include "billing_routes.h"
#include "condition_parser.h"
#include "known_tables.h"
#include "reply_room.h"
#include "request_error.h"
#include "route_registry.h"
#include "route_support.h"
#include "routes.h"
#include "server_context.h"
#include "settings_privacy.h"
#include "tenant_write_guard.h"
#include "write_rules.h"

#include <httplib.h>

#include <algorithm>

namespace testserver {
namespace {

// A save names the tenant it is made for: only the caller's own.
void checkTenant(const Json& body, const Session& session)
{
    const auto tenant = body.find("id_client");
    if (tenant == body.end() || !tenant->is_number_integer())
        throw RequestError(400, "\"id_client\" doit être un entier");
    if (tenant->get<std::int64_t>() != session.tenant)
        throw RequestError(403, "Enregistrement refusé pour un autre client");
}

// Administration tables are written only by those who hold what their screen needs.
void checkWriteRight(ServerContext& context, const Session& session, const std::string& table)
{
    checkAdminWrite(context, session, table);
}

// A user row deleted or deactivated ("is_deleted" 1) no longer speaks through the tokens it holds.
void endTokensOfRemovedUser(
    ServerContext& context, const Session& session, const std::string& table, const Json& row)
{
    if (table == "person.user" && integerOr(row, "is_deleted", 0) == 1)
        context.sessions.endUser(session.tenant, integerOr(row, "id", 0));
}

// A product line carries its information entries in "lstExtraInfo": each is stored as a row of
// "public.extra_info" of its own, linked to the line's id (the new id for a new line), and the
// line is answered with the entries as stored.
Json saveProductLine(ServerContext& context, const Session& session, Json line)
{
    Json entries = Json::array();
    if (line.is_object()) {
        const auto nested = line.find("lstExtraInfo");
        if (nested != line.end()) {
            if (nested->is_array())
                entries = *nested;
            else if (!nested->is_null())
                throw RequestError(400, "\"lstExtraInfo\" doit être une liste");
            line.erase(nested);
        }
    }
    for (const Json& entry : entries) {
        if (!entry.is_object())
            throw RequestError(400, "\"lstExtraInfo\" doit être une liste d'objets");
    }
    Json saved = context.store.save("product.item_resource", session.tenant, std::move(line));
    const Json id = saved.at("id");
    Json stored = Json::array();
    for (Json entry : entries) {
        entry["id_resource"] = id;
        stored.push_back(withoutSecrets(
            context.store.save("public.extra_info", session.tenant, std::move(entry))));
    }
    saved["lstExtraInfo"] = std::move(stored);
    return saved;
}

// An appointment carries its participants in "lstRdvContacts", stored with it: each takes the
// appointment's id, and a new one an id of its own (given by the table "agenda.rdv_contact").
Json saveAppointment(ServerContext& context, const Session& session, Json rdv)
{
    const auto nested = rdv.is_object() ? rdv.find("lstRdvContacts") : rdv.end();
    const bool hasParticipants = nested != rdv.end() && !nested->is_null();
    if (hasParticipants) {
        if (!nested->is_array())
            throw RequestError(400, "\"lstRdvContacts\" doit être une liste");
        for (const Json& participant : *nested) {
            if (!participant.is_object())
                throw RequestError(400, "\"lstRdvContacts\" doit être une liste d'objets");
        }
    }
    Json saved = context.store.save("agenda.rdv", session.tenant, std::move(rdv));
    if (!hasParticipants)
        return saved;
    for (Json& participant : saved.at("lstRdvContacts")) {
        participant["id_rdv"] = saved.at("id");
        if (integerOr(participant, "id", 0) == 0) {
            Json fresh = participant;
            fresh.erase("id");
            participant["id"]
                = context.store.save("agenda.rdv_contact", session.tenant, std::move(fresh))
                      .at("id");
        }
    }
    return context.store.save("agenda.rdv", session.tenant, std::move(saved));
}

// The rows that a list read takes from the store at once.
constexpr std::int64_t storeChunkRows = 100;

// The rows of a list read to pass over before its first: "offset", 0 when absent; 400 when not a
// non-negative integer. With it a list longer than one reply is read page by page.
std::int64_t offsetOf(const Json& body)
{
    const auto found = body.find("offset");
    if (found == body.end() || found->is_null())
        return 0;
    if (!found->is_number_integer() || found->get<std::int64_t>() < 0)
        throw RequestError(400, "\"offset\" doit être un entier positif");
    return found->get<std::int64_t>();
}

// POST /objects: the rows of "table" under "condition", at most "limit" of them after the first
// "offset", and at most the options' replyMaxBytes of rows: a list cut for its bytes names in the
// envelope's "nextOffset" the offset from which it goes on.
void listRows(ServerContext& context, const httplib::Request& request, httplib::Response& response)
{
    const Session session = authorize(context, request);
    const Json body = bodyObject(request);
    const std::string table = knownTable(body);
    const SqlCondition condition
        = readableSettingsOnly(table, session, ConditionParser::parse(conditionText(body), "data"));
    const std::int64_t limit = limitOf(body);
    if (limit > static_cast<std::int64_t>(maxListRows))
        throw RequestError(
            400, "\"limit\" trop grand : " + std::to_string(maxListRows) + " lignes au plus");
    // The rows are read from the store a few at a time, so that a list cut for its bytes holds
    // no more of them than it answers.
    const std::int64_t offset = offsetOf(body);
    ReplyRoom room(context.options.replyMaxBytes);
    Json rows = Json::array();
    std::int64_t read = 0;
    while (read < limit && !room.cut()) {
        const std::int64_t asked = std::min(storeChunkRows, limit - read);
        std::vector<Json> chunk
            = context.store.list(table, session.tenant, condition, asked, offset + read);
        for (Json& stored : chunk) {
            Json row = table == "account.bill"
                ? withBillChildren(context, session, std::move(stored))
                : std::move(stored);
            row = withoutSecrets(withUserRoles(context, table, std::move(row)));
            if (!room.take(row))
                break;
            rows.push_back(std::move(row));
            ++read;
        }
        if (static_cast<std::int64_t>(chunk.size()) < asked)
            break;
    }
    Json reply = envelope("objects", true, "Liste des objets", std::move(rows));
    // Cut for its bytes: the rest of the list from this offset on (reply_room.h).
    if (room.cut())
        reply[nextOffsetKey] = offset + read;
    send(response, 200, reply);
}

void findRow(ServerContext& context, const httplib::Request& request, httplib::Response& response)
{
    const Session session = authorize(context, request);
    const Json body = bodyObject(request);
    const std::string table = knownTable(body);
    const SqlCondition condition
        = readableSettingsOnly(table, session, ConditionParser::parse(conditionText(body), "data"));
    const std::vector<Json> rows = context.store.list(table, session.tenant, condition, 1);
    if (rows.empty())
        send(response, 200, envelope("object", true, "Aucun objet", nullptr));
    else
        send(response, 200,
            envelope("object", true, "Objet trouvé",
                withoutSecrets(withUserRoles(context, table, rows.front()))));
}

// The rows that a saved row of `table` carries and that its reply shows inside it, each stored as
// a row of its own: a product line's information entries, a bill's lines.
struct NestedRows
{
    const char* table;
    const char* key;
};

std::optional<NestedRows> nestedRowsOf(const std::string& table)
{
    if (table == "product.item_resource")
        return NestedRows { "public.extra_info", "lstExtraInfo" };
    if (table == "account.bill")
        return NestedRows { "product.item_resource", "lstItemResource" };
    return std::nullopt;
}

std::vector<std::int64_t> idsOf(const Json& rows)
{
    std::vector<std::int64_t> ids;
    for (const Json& row : rows)
        ids.push_back(integerOr(row, "id", 0));
    return ids;
}

// The rows of `table` under `ids` as the tenant's replies show them.
Json storedRows(ServerContext& context, const Session& session, const std::string& table,
    const std::vector<std::int64_t>& ids)
{
    Json rows = Json::array();
    for (Json& row : context.store.rowsById(table, session.tenant, ids))
        rows.push_back(withoutSecrets(std::move(row)));
    return rows;
}

KeptReply saveRow(ServerContext& context, const Session& session, const httplib::Request& request)
{
    const Json body = bodyObject(request);
    const std::string table = knownTable(body);
    checkTenant(body, session);
    checkWriteRight(context, session, table);
    const auto row = body.find("object");
    Json object = row == body.end() ? Json() : *row;
    checkAgendaTimes(table, object);
    // A row and the rows it carries are one transaction: a refusal of any keeps none.
    Json saved;
    context.store.atomically([&] {
        checkSettingsWrite(context, session, table, object);
        checkRowWrite(context, session, table, object);
        const TenantWriteGuard guard(context, session, table);
        if (table == "product.item_resource")
            saved = saveProductLine(context, session, std::move(object));
        else if (table == "agenda.rdv")
            saved = saveAppointment(context, session, std::move(object));
        else if (table == "account.bill")
            saved = saveBill(context, session, std::move(object));
        else
            saved = context.store.save(table, session.tenant, std::move(object));
        guard.check({ saved });
    });
    endTokensOfRemovedUser(context, session, table, saved);
    KeptReply reply { 200, table, { integerOr(saved, "id", 0) }, {} };
    if (const std::optional<NestedRows> nested = nestedRowsOf(table))
        reply.nestedIds = idsOf(saved.value(nested->key, Json::array()));
    return reply;
}

// The saved row in "data", with the rows it carries as they were sent.
Json savedRowReply(ServerContext& context, const Session& session, const KeptReply& reply)
{
    Json rows = storedRows(context, session, reply.table, reply.ids);
    Json data = rows.empty() ? Json() : std::move(rows.front());
    if (const std::optional<NestedRows> nested = nestedRowsOf(reply.table); nested && !rows.empty())
        data[nested->key] = storedRows(context, session, nested->table, reply.nestedIds);
    return envelope("save", true, "Objet enregistré", std::move(data));
}

KeptReply saveRows(ServerContext& context, const Session& session, const httplib::Request& request)
{
    const Json body = bodyObject(request);
    const std::string table = knownTable(body);
    checkTenant(body, session);
    checkWriteRight(context, session, table);
    const auto rows = body.find("object");
    if (rows == body.end() || !rows->is_array())
        throw RequestError(400, "\"object\" doit être une liste");
    checkListSaveSize(rows->size());
    for (const Json& each : *rows)
        checkAgendaTimes(table, each);
    std::vector<Json> toSave = rows->get<std::vector<Json>>();
    std::vector<Json> written;
    context.store.atomically([&] {
        for (Json& each : toSave) {
            checkSettingsWrite(context, session, table, each);
            checkRowWrite(context, session, table, each);
        }
        const TenantWriteGuard guard(context, session, table);
        written = context.store.saveAll(table, session.tenant, std::move(toSave));
        guard.check(written);
    });
    KeptReply reply { 200, table, {}, {} };
    for (const Json& row : written) {
        endTokensOfRemovedUser(context, session, table, row);
        reply.ids.push_back(integerOr(row, "id", 0));
    }
    return reply;
}

Json savedRowsReply(ServerContext& context, const Session& session, const KeptReply& reply)
{
    return envelope("saveList", true, "Objets enregistrés",
        storedRows(context, session, reply.table, reply.ids));
}

// The tables whose rows the program removes for good: the agenda's periods. Every other row is
// deleted by a save that marks it "is_deleted", so that it can be restored.
bool isRemovable(const std::string& table)
{
    return table == "agenda.periode";
}

KeptReply deleteRow(ServerContext& context, const Session& session, const httplib::Request& request)
{
    const std::string table = request.matches[1];
    if (!isKnownTable(table))
        throw RequestError(400, "Table inconnue : " + table);
    if (!isRemovable(table))
        throw RequestError(403,
            "Suppression refusée : les lignes de " + table + " se suppriment par enregistrement");
    std::int64_t id = 0;
    try {
        id = std::stoll(request.matches[2]);
    } catch (const std::exception&) {
        throw RequestError(400, "Identifiant invalide");
    }
    checkWriteRight(context, session, table);
    context.store.atomically([&] {
        checkSettingsRemoval(context, session, table, id);
        checkRowRemoval(context, session, table, id);
        context.store.remove(table, session.tenant, id);
    });
    endTokensOfRemovedUser(context, session, table, Json { { "id", id }, { "is_deleted", 1 } });
    return KeptReply { 200, table, { id }, {} };
}

// The row is gone: the reply carries none.
Json deletedRowReply(ServerContext&, const Session&, const KeptReply&)
{
    return envelope("delete", true, "Objet supprimé", nullptr);
}

} // namespace

void registerObjectRoutes(RouteRegistry& routes)
{
    routes.post("/objects", listRows);
    routes.post("/object", findRow);
    routes.post("/object/save", RouteRegistry::WriteRoute { saveRow, savedRowReply });
    routes.post("/objects/save", RouteRegistry::WriteRoute { saveRows, savedRowsReply });
    routes.remove(
        R"(/object/([^/]+)/id/(-?\d+))", RouteRegistry::WriteRoute { deleteRow, deletedRowReply });
}

} // namespace testserver

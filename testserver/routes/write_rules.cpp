#include "write_rules.h"

#include "column_limits.h"
#include "column_table.h"
#include "column_types.h"
#include "request_error.h"
#include "route_support.h"
#include "server_context.h"
#include "user_email.h"

#include <array>
#include <optional>

namespace testserver {
namespace {

constexpr const char* templateFormTable = "public.form";
constexpr const char* templateSettingsTable = "public.settings";
constexpr const char* activityLogTable = "public.log";

// The stored row of `table` under the row's id, when the row names one the tenant can see.
std::optional<Json> storedRow(
    ServerContext& context, const Session& session, const std::string& table, std::int64_t id)
{
    if (id <= 0)
        return std::nullopt;
    std::vector<Json> rows = context.store.list(table, session.tenant, keyEquals("id", id), 1);
    return rows.empty() ? std::nullopt : std::optional(std::move(rows.front()));
}

// A user row's client code, when it carries one, is the session tenant's own.
void checkClientCode(ServerContext& context, const Session& session, const Json& row)
{
    const auto code = row.find("client");
    if (code == row.end() || code->is_null())
        return;
    const std::optional<std::string> own = context.store.codeOfTenant(session.tenant);
    if (!code->is_string() || !own || code->get<std::string>() != *own)
        throw RequestError(403, "Enregistrement refusé : code client d'un autre client");
}

bool holdsAnyAdministrationRight(ServerContext& context, const Session& session)
{
    static const std::array<const char*, 3> rights { "menu.administration", "menu.users.management",
        "menu.agenda.management" };
    const auto users
        = context.store.list("person.user", session.tenant, keyEquals("id", session.userId), 1);
    if (users.empty())
        return false;
    for (const char* right : rights) {
        if (holdsRight(context, users.front(), right))
            return true;
    }
    return false;
}

bool isFormTemplate(const Json& row)
{
    return integerOr(row, "id_form", 0) == 0;
}

bool isNoteTemplate(const Json& row)
{
    return textEquals(row, "resource", "case");
}

// Who owns a template: a note template its "id_user", a form template its author.
std::int64_t templateOwner(const std::string& table, const Json& row)
{
    return table == templateSettingsTable ? integerOr(row, "id_user", -1)
                                          : integerOr(row, "userid_create", -1);
}

// True when `row` (as sent, or as stored) is a form or note template.
bool isTemplate(const std::string& table, const Json& row)
{
    return (table == templateFormTable && isFormTemplate(row))
        || (table == templateSettingsTable && isNoteTemplate(row));
}

// Templates are written by an administrator of some screen, or by their owner: the owner of the
// stored row for a change, the user named in a new note template.
void checkTemplateWrite(ServerContext& context, const Session& session, const std::string& table,
    const Json& row, const std::optional<Json>& stored)
{
    const bool touchesTemplate = isTemplate(table, row) || (stored && isTemplate(table, *stored));
    if (!touchesTemplate || holdsAnyAdministrationRight(context, session))
        return;
    // A stored template is its owner's to change. A new note template is its author's own, also
    // when it replaces a settings row of the author's; a form that becomes a template, or a new
    // form template, has no owner yet.
    bool owned = false;
    if (stored && isTemplate(table, *stored))
        owned = templateOwner(table, *stored) == session.userId;
    else if (table == templateSettingsTable)
        owned = templateOwner(table, row) == session.userId
            && (!stored || templateOwner(table, *stored) == session.userId);
    if (!owned)
        throw RequestError(403, "Modèle modifiable par un administrateur ou son auteur seulement");
}

// The login of the session's user, or none.
Json loginOf(ServerContext& context, const Session& session)
{
    const auto users
        = context.store.list("person.user", session.tenant, keyEquals("id", session.userId), 1);
    if (users.empty())
        return nullptr;
    const auto key = users.front().find("key");
    return key != users.front().end() && key->is_string() ? *key : Json(nullptr);
}

// Whether `row` is new: it names no id of a stored row.
bool isNew(const Json& row)
{
    return integerOr(row, "id", 0) == 0;
}

// The author of the carried row under `id` in `key` of the stored row, or null.
Json storedAuthor(const std::optional<Json>& stored, const std::string& key, std::int64_t id)
{
    if (!stored || !stored->contains(key) || !(*stored)[key].is_array())
        return nullptr;
    for (const Json& carried : (*stored)[key]) {
        if (carried.is_object() && integerOr(carried, "id", 0) == id)
            return carried.value("userid_create", Json());
    }
    return nullptr;
}

// The session's user writes the row: a new row's author ("userid_create"), and an update's last
// writer ("userid_update"), whatever the row says; an update keeps the stored author (null when
// the stored row names none). The rows that a row carries get theirs the same way, an update's
// author taken from the stored row that carried it.
void setAuthors(ServerContext& context, const Session& session, const std::string& table, Json& row)
{
    const bool created = isNew(row);
    const std::optional<Json> stored
        = created ? std::nullopt : storedRow(context, session, table, integerOr(row, "id", 0));
    for (auto& [key, value] : row.items()) {
        const ColumnSpec* column = findColumn(table, key);
        if (!column || column->kind != ColumnKind::rows || !value.is_array())
            continue;
        for (Json& carried : value) {
            if (isNew(carried)) {
                carried["userid_create"] = session.userId;
                carried.erase("userid_update");
                continue;
            }
            carried["userid_create"] = storedAuthor(stored, key, integerOr(carried, "id", 0));
            carried["userid_update"] = session.userId;
        }
    }
    if (created) {
        row["userid_create"] = session.userId;
        row.erase("userid_update");
        return;
    }
    // The stored author, in the place where the row has it (the store keeps the stored one of a
    // row that leaves it out); none when the stored row has none.
    if (row.contains("userid_create"))
        row["userid_create"] = stored ? stored->value("userid_create", Json()) : Json();
    row["userid_update"] = session.userId;
}

} // namespace

void checkListSaveSize(std::size_t rows)
{
    if (rows > maxListRows)
        throw RequestError(
            400, "Trop de lignes : " + std::to_string(maxListRows) + " au plus par enregistrement");
}

void checkRowWrite(
    ServerContext& context, const Session& session, const std::string& table, Json& row)
{
    if (!row.is_object())
        return;
    checkColumnTypes(table, row);
    checkColumnLengths(table, row);
    checkRowSize(table, row);
    if (table == "person.user") {
        checkClientCode(context, session, row);
        trimUserEmail(row);
    }
    const std::int64_t id = integerOr(row, "id", 0);
    if (table == templateFormTable || table == templateSettingsTable)
        checkTemplateWrite(context, session, table, row, storedRow(context, session, table, id));
    if (table == activityLogTable) {
        if (id != 0 || (row.contains("id") && !row["id"].is_null() && !row["id"].is_number()))
            throw RequestError(403, "Le journal d'activité ne se modifie pas");
        row["id_user"] = session.userId;
        row["user_name"] = loginOf(context, session);
    }
    setAuthors(context, session, table, row);
}

void checkRowRemoval(
    ServerContext& context, const Session& session, const std::string& table, std::int64_t id)
{
    if (table == activityLogTable)
        throw RequestError(403, "Le journal d'activité ne se modifie pas");
    if (table != templateFormTable && table != templateSettingsTable)
        return;
    const std::optional<Json> stored = storedRow(context, session, table, id);
    if (stored && isTemplate(table, *stored))
        checkTemplateWrite(context, session, table, *stored, stored);
}

} // namespace testserver

/*
 * Keeps preferences rows private by narrowing reads with an SQL condition and by checking saves
 * and removals against the rows. Both sides must agree on what such a row is and whose it is, so a
 * change to one needs the same change in the other.
 */
#include "settings_privacy.h"

#include "request_error.h"
#include "route_support.h"
#include "server_context.h"

namespace testserver {
namespace {

constexpr const char* settingsTable = "public.settings";

bool isPreferencesRow(const Json& row)
{
    return row.is_object() && textEquals(row, "resource", "properties");
}

// True when the stored row under `id` is a preferences row of another user than the session's.
bool isOtherUsersPreferences(ServerContext& context, const Session& session, std::int64_t id)
{
    for (const Json& stored :
        context.store.list(settingsTable, session.tenant, keyEquals("id", id), 1)) {
        if (isPreferencesRow(stored) && integerOr(stored, "id_user", -1) != session.userId)
            return true;
    }
    return false;
}

} // namespace

SqlCondition readableSettingsOnly(
    const std::string& table, const Session& session, SqlCondition condition)
{
    if (table != settingsTable)
        return condition;
    // IS and IS NOT treat NULL as a plain value: a row without "resource" stays readable, and a
    // preferences row without "id_user" is hidden from everyone.
    const std::string own = "NOT (json_extract(data, '$.resource') IS 'properties'"
                            " AND json_extract(data, '$.id_user') IS NOT ?)";
    // The parentheses keep an OR in the caller's condition from escaping the added test, whose
    // parameter goes last like its question mark.
    condition.where = condition.where.empty() ? own : "(" + condition.where + ") AND " + own;
    condition.whereParameters.emplace_back(session.userId);
    return condition;
}

void checkSettingsWrite(
    ServerContext& context, const Session& session, const std::string& table, const Json& row)
{
    if (table != settingsTable || !row.is_object())
        return;
    if (isPreferencesRow(row) && integerOr(row, "id_user", -1) != session.userId)
        throw RequestError(403, "Enregistrement refusé : préférences d'un autre utilisateur");
    // The stored row is checked too, since the sent one may omit "resource".
    const std::int64_t id = integerOr(row, "id", 0);
    if (id > 0 && isOtherUsersPreferences(context, session, id))
        throw RequestError(404, "Objet introuvable");
}

void checkSettingsRemoval(
    ServerContext& context, const Session& session, const std::string& table, std::int64_t id)
{
    if (table == settingsTable && isOtherUsersPreferences(context, session, id))
        throw RequestError(404, "Objet introuvable");
}

} // namespace testserver

/*
 * Holds a tenant to two rules across a write: it keeps an active administrator if it had one, and
 * a saved user's e-mail belongs to no other of its users. The constructor records the state before
 * the write and check() reads the state after it, so build the guard first, write, then call
 * check(). Both belong in the write's transaction, so that a refusal undoes the rows.
 */
#include "tenant_write_guard.h"

#include "account_dates.h"
#include "bundle_lists.h"
#include "request_error.h"
#include "route_support.h"
#include "server_context.h"
#include "user_email.h"

#include <algorithm>
#include <cctype>
#include <chrono>

namespace testserver {
namespace {

bool isLive(const Json& user)
{
    return integerOr(user, "is_deleted", 0) != 1;
}

// An e-mail without regard to the case of its letters and the blanks around it.
std::string emailKey(const Json& user)
{
    const auto value = user.find("value");
    if (value == user.end() || !value->is_string())
        return {};
    std::string key = trimmedEmail(value->get_ref<const std::string&>());
    std::transform(key.begin(), key.end(), key.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return key;
}

// The tenant's own users (not the shared rows).
std::vector<Json> usersOf(ServerContext& context, std::int64_t tenant)
{
    std::vector<Json> users;
    for (Json& user : context.store.list("person.user", tenant, rowsInUse(), std::nullopt)) {
        if (integerOr(user, "id_client", 0) == tenant)
            users.push_back(std::move(user));
    }
    return users;
}

bool touchesAdministrators(const std::string& table)
{
    return table == "person.user" || table == "security.role";
}

} // namespace

bool hasActiveAdministrator(ServerContext& context, std::int64_t tenant)
{
    const auto now = std::chrono::system_clock::now();
    for (const Json& user : usersOf(context, tenant)) {
        // A user without an "active" field counts as active; the account must also be open now and
        // hold a live Admin role.
        if (integerOr(user, "active", 1) != 0 && accountOpenAt(user, now)
            && holdsAdminRole(context, user))
            return true;
    }
    return false;
}

TenantWriteGuard::TenantWriteGuard(
    ServerContext& context, const Session& session, std::string table)
    : m_context(context)
    , m_session(session)
    , m_table(std::move(table))
{
    // Stays limited to the two tables whose rows decide who is an administrator. A tenant that had
    // none beforehand is not refused for still having none.
    if (touchesAdministrators(m_table))
        m_hadAdministrator = hasActiveAdministrator(m_context, m_session.tenant);
}

void TenantWriteGuard::check(const std::vector<Json>& saved) const
{
    if (m_hadAdministrator && !hasActiveAdministrator(m_context, m_session.tenant))
        throw RequestError(400,
            "Enregistrement refusé : il doit rester au moins un utilisateur actif avec le rôle "
            "Admin");
    if (m_table == "person.user") {
        const std::vector<Json> users = usersOf(m_context, m_session.tenant);
        for (const Json& row : saved) {
            const std::string email = emailKey(row);
            // Users without an e-mail may be many, and a deleted row may keep an address that is
            // in use again.
            if (email.empty() || !isLive(row))
                continue;
            const auto same = std::count_if(users.begin(), users.end(),
                [&email](const Json& user) { return emailKey(user) == email; });
            // The list is read after the write, so the saved row counts itself: one match is the
            // row alone, two mean another user has the address.
            if (same > 1)
                throw RequestError(400,
                    "Enregistrement refusé : l'adresse courriel " + row["value"].get<std::string>()
                        + " est déjà celle d'un autre utilisateur");
        }
    }
}

} // namespace testserver

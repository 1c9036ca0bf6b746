/*
 * Ties administration tables to the right that guards them, checks a session against it before a
 * write, and completes user rows with their roles. A table absent from the list passes the check
 * untouched.
 */
#include "admin_rows.h"

#include "route_support.h"

#include <array>
#include <utility>

namespace testserver {

std::optional<std::string> adminRightFor(const std::string& table)
{
    // The array's size is part of its type, so it must grow with each table added.
    static const std::array<std::pair<const char*, const char*>, 10> guarded { {
        { "person.user", "menu.users.management" },
        { "security.role", "menu.users.management" },
        { "security.action", "menu.users.management" },
        { "agenda.day", "menu.agenda.management" },
        { "agenda.type_periode", "menu.agenda.management" },
        { "public.type", "menu.administration" },
        { "public.status", "menu.administration" },
        { "public.category", "menu.administration" },
        { "location.site", "menu.administration" },
        { "location.local", "menu.administration" },
    } };
    for (const auto& [name, right] : guarded) {
        if (table == name)
            return std::string(right);
    }
    return std::nullopt;
}

void checkAdminWrite(ServerContext& context, const Session& session, const std::string& table)
{
    const std::optional<std::string> right = adminRightFor(table);
    if (!right)
        return;
    // The text of the right picks the check: a table listed under this one demands the Admin role,
    // and holding the right alone is not enough.
    if (*right == "menu.users.management")
        requireAdminRole(context, session);
    else
        requireRight(context, session, *right);
}

Json withUserRoles(ServerContext& context, const std::string& table, Json row)
{
    // A "lstRoles" already present is kept whatever it holds, even null or an empty list.
    if (table != "person.user" || !row.is_object() || row.contains("lstRoles"))
        return row;
    row["lstRoles"] = rolesOf(context, row);
    return row;
}

} // namespace testserver

#include "admin_rows.h"

#include "route_support.h"

#include <array>
#include <utility>

namespace testserver {

std::optional<std::string> adminRightFor(const std::string& table)
{
    static const std::array<std::pair<const char*, const char*>, 3> guarded { {
        { "person.user", "menu.users.management" },
        { "security.role", "menu.users.management" },
        { "security.action", "menu.users.management" },
    } };
    for (const auto& [name, right] : guarded) {
        if (table == name)
            return std::string(right);
    }
    return std::nullopt;
}

Json withUserRoles(ServerContext& context, const std::string& table, Json row)
{
    if (table != "person.user" || !row.is_object() || row.contains("lstRoles"))
        return row;
    row["lstRoles"] = rolesOf(context, row);
    return row;
}

} // namespace testserver

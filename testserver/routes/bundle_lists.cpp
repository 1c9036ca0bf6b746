/*
 * Maps a table name to the SQL filter for its bundle rows. An empty condition means no filter,
 * whereas nullopt means the table is not carried, so callers must tell the two apart.
 */
#include "bundle_lists.h"

#include <array>

namespace testserver {

SqlCondition rowsInUse()
{
    // Without coalesce, a row lacking the flag would compare as NULL and be dropped.
    return SqlCondition { "coalesce(json_extract(data, '$.is_deleted'), 0) <> 1", {}, {}, {} };
}

std::optional<SqlCondition> bundleRowsOf(const std::string& table)
{
    static const std::array<const char*, 5> lookups { "location.site", "location.local",
        "public.status", "public.type", "public.category" };
    for (const char* lookup : lookups) {
        if (table == lookup)
            return SqlCondition {};
    }
    if (table == "person.user" || table == "public.reminder")
        return rowsInUse();
    SqlCondition condition = rowsInUse();
    if (table == "product.item")
        condition.where += " AND json_extract(data, '$.is_public') = 1";
    else if (table == "public.form")
        condition.where += " AND coalesce(json_extract(data, '$.id_form'), 0) = 0";
    else
        return std::nullopt;
    return condition;
}

} // namespace testserver

/*
 * Holds the fixed list of table names and answers membership by comparing the whole name with the
 * entries in turn.
 */
#include "known_tables.h"

#include <algorithm>

namespace testserver {

const std::vector<std::string>& knownTables()
{
    // Built at the first call, once even when several threads make it together, and kept until the
    // program ends, so callers may hold the reference.
    static const std::vector<std::string> tables {
        "account.account",
        "account.bill",
        "agenda.day",
        "agenda.day_template",
        "agenda.periode",
        "agenda.rdv",
        "agenda.rdv_contact",
        "agenda.type_periode",
        "location.address",
        "location.local",
        "location.site",
        "person.communication",
        "person.company",
        "person.contact",
        "person.contact_company",
        "person.relation",
        "person.user",
        "product.item",
        "product.item_resource",
        "public.case",
        "public.case_history",
        "public.category",
        "public.document",
        "public.extra_info",
        "public.form",
        "public.log",
        "public.reminder",
        "public.settings",
        "public.status",
        "public.type",
        "security.action",
        "security.role",
    };
    return tables;
}

bool isKnownTable(std::string_view name)
{
    const auto& tables = knownTables();
    // The match is exact, letter case and schema included: "person.user" is found, "Person.User"
    // and "user" are not. The search does not rely on the list's order.
    return std::find(tables.begin(), tables.end(), name) != tables.end();
}

} // namespace testserver

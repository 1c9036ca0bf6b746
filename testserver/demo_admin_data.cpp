/*
 * Fills the store with the rows that an administration screen works on: grantable actions, then
 * roles whose rights name those actions, then accounts that hold one of the roles. The rows get
 * their common columns from demoAdminRow(), and the mix of shared, own, deleted and foreign rows
 * gives lists something to filter. Ids are fixed, so the links between the tables hold on each
 * run.
 */
#include "demo_admin_data.h"

#include "test_server.h"

namespace testserver {

namespace {
constexpr int demoAdminTenant = 1;

// Adds the columns common to these rows. A caller may set is_deleted itself, but id, tenant, dates
// and creator are overwritten whatever `fields` holds. The dates are constant, so these rows do
// not age with the day of the run.
Json demoAdminRow(int id, int tenant, Json fields)
{
    fields["id"] = id;
    fields["id_client"] = tenant;
    if (!fields.contains("is_deleted"))
        fields["is_deleted"] = 0;
    fields["create_date"] = "2025-01-06 09:00:00";
    fields["update_date"] = "2025-01-06 09:00:00";
    fields["userid_create"] = 1;
    return fields;
}

void seedDemoActions(RowStore& store)
{
    const char* shared[][2] = {
        { "menu.general", "Accès au menu principal" },
        { "menu.agenda", "Accès à l'agenda" },
        { "menu.configuration", "Accès à la configuration" },
        { "menu.administration", "Administration des données" },
        { "menu.users.management", "Gestion des utilisateurs et des rôles" },
        { "menu.agenda.management", "Gestion des modèles d'agenda" },
    };
    int id = 1;
    // Tenant 0 marks the shared actions. They take ids 1 to 6, and the three single rows below go
    // on with 7, 8 and 9.
    for (const auto& [action, description] : shared)
        store.insert("security.action",
            demoAdminRow(id++, 0, { { "action", action }, { "description", description } }));
    store.insert("security.action",
        demoAdminRow(id++, demoAdminTenant,
            { { "action", "reports.export" }, { "description", "Exporter les rapports" } }));
    store.insert("security.action",
        demoAdminRow(id++, demoAdminTenant,
            { { "action", "billing.old" }, { "description", "Ancienne facturation" },
                { "is_deleted", 1 } }));
    store.insert("security.action",
        demoAdminRow(id++, 2,
            { { "action", "other.tenant" }, { "description", "Action d'un autre client" } }));
}

// Role ids start at 3 because the general demo data stores roles 1 and 2 in the same table. A
// right is the text of an action and not its id, so renaming an action above means changing it
// here too.
void seedDemoRoles(RowStore& store)
{
    store.insert("security.role",
        demoAdminRow(3, demoAdminTenant,
            { { "name", "Secrétariat" },
                { "description", "Accueil des clients et prise de rendez-vous" },
                { "rights", Json::array({ "menu.general", "menu.agenda" }) },
                { "isnot_modifiable", 0 } }));
    store.insert("security.role",
        demoAdminRow(4, demoAdminTenant,
            { { "name", "Direction" }, { "description", "Gestion du cabinet et des accès" },
                { "rights",
                    Json::array({ "menu.general", "menu.agenda", "menu.configuration",
                        "menu.administration", "menu.agenda.management" }) },
                { "isnot_modifiable", 1 } }));
    store.insert("security.role",
        demoAdminRow(5, demoAdminTenant,
            { { "name", "Stagiaire" }, { "rights", Json::array({ "menu.agenda" }) },
                { "is_deleted", 1 } }));
}

// User ids 5 and 6 follow the four staff accounts of the general demo data. The password is stored
// enciphered by the server's own cipher, and both accounts hold role 3, which lacks the
// administration rights.
void seedDemoAccounts(TestServer& server, const std::string& password)
{
    RowStore& store = server.store();
    store.insert("person.user",
        demoAdminRow(5, demoAdminTenant,
            { { "key", "accueil" }, { "value", "accueil@demo.local" },
                { "password", server.cipher().encipher(password) }, { "active", 1 },
                { "roles", Json::array({ 3 }) }, { "start_date", "2025-01-01" },
                { "end_date", "2030-12-31" }, { "start_time", "07:00" }, { "end_time", "20:00" },
                { "days", "Monday,Tuesday,Wednesday,Thursday,Friday,Saturday,Sunday" },
                { "last_connexion_date", "2025-06-02 08:12:00" } }));
    store.insert("person.user",
        demoAdminRow(6, demoAdminTenant,
            { { "key", "ancien" }, { "value", "ancien@demo.local" },
                { "password", server.cipher().encipher(password) }, { "active", 1 },
                { "roles", Json::array({ 3 }) }, { "is_deleted", 1 } }));
}
} // namespace

void seedDemoAdministration(TestServer& server, const std::string& password)
{
    seedDemoActions(server.store());
    seedDemoRoles(server.store());
    seedDemoAccounts(server, password);
}

} // namespace testserver

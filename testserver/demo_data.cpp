#include "demo_data.h"

#include "test_server.h"

#include <chrono>
#include <ctime>
#include <string>

namespace testserver {

namespace {
constexpr int tenant = 1;

std::string dayText(int offsetDays)
{
    const std::time_t now = std::time(nullptr) + static_cast<std::time_t>(offsetDays) * 86400;
    std::tm local {};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

Json row(int id, Json fields)
{
    fields["id"] = id;
    if (!fields.contains("id_client"))
        fields["id_client"] = tenant;
    fields["is_deleted"] = 0;
    fields["create_date"] = dayText(0) + " 08:00:00";
    fields["update_date"] = dayText(0) + " 08:00:00";
    fields["userid_create"] = 1;
    return fields;
}

void seedPeople(TestServer& server, const std::string& password)
{
    RowStore& store = server.store();
    store.insert("security.role",
        row(1, { { "id_client", 0 }, { "name", "Admin" }, { "rights", Json::array() } }));
    store.insert("security.role",
        row(2,
            { { "id_client", 0 }, { "name", "Professionnel" },
                { "rights", Json::array({ "agenda" }) } }));

    struct Person
    {
        int id;
        const char* first;
        const char* last;
        const char* email;
        const char* login;
        int role;
    };
    const Person staff[] = { { 1, "Alice", "Martin", "admin@demo.local", "admin", 1 },
        { 2, "Claire", "Dubois", "claire@demo.local", "claire", 2 },
        { 3, "Marc", "Lefèvre", "marc@demo.local", "marc", 2 } };
    for (const Person& person : staff) {
        store.insert("person.contact",
            row(person.id,
                { { "firstname", person.first }, { "lastname", person.last }, { "id_type", 1 },
                    { "email", person.email } }));
        store.insert("person.user",
            row(person.id,
                { { "key", person.login }, { "value", person.email }, { "client", "DEMO" },
                    { "password", server.cipher().encipher(password) }, { "id_contact", person.id },
                    { "roles", Json::array({ person.role }) }, { "active", 1 } }));
    }

    const char* clients[][4]
        = { { "Sophie", "Bernard", "06 12 34 56 78", "sophie.bernard@exemple.fr" },
              { "Lucas", "Petit", "06 98 76 54 32", "lucas.petit@exemple.fr" },
              { "Emma", "Robert", "07 11 22 33 44", "emma.robert@exemple.fr" },
              { "Hugo", "Richard", "06 55 44 33 22", "hugo.richard@exemple.fr" },
              { "Léa", "Durand", "07 66 77 88 99", "lea.durand@exemple.fr" } };
    int id = 10;
    for (const auto& client : clients) {
        store.insert("person.contact",
            row(id++,
                { { "firstname", client[0] }, { "lastname", client[1] }, { "phone", client[2] },
                    { "email", client[3] }, { "id_type", 2 }, { "status", "Actif" } }));
    }
    store.insert("person.company",
        row(1, { { "name", "Cabinet Demo" }, { "shortname", "Demo" }, { "city", "Lyon" } }));
    store.insert("person.company",
        row(2,
            { { "name", "Atelier Horizon" }, { "shortname", "Horizon" }, { "city", "Nantes" } }));
}

void seedCatalogue(TestServer& server)
{
    RowStore& store = server.store();
    store.insert("product.item",
        row(1, { { "name", "Consultation" }, { "price", 60.0 }, { "is_public", 1 } }));
    store.insert(
        "product.item", row(2, { { "name", "Suivi" }, { "price", 45.0 }, { "is_public", 1 } }));
    store.insert("public.type",
        row(1, { { "name", "Personnel" }, { "color", "#1E88E5" }, { "resource", "person" } }));
    store.insert("public.type",
        row(2, { { "name", "Client" }, { "color", "#43A047" }, { "resource", "person" } }));
    store.insert("public.status", row(1, { { "name", "Confirmé" }, { "color", "#43A047" } }));
    store.insert("public.status", row(2, { { "name", "À confirmer" }, { "color", "#FB8C00" } }));
    store.insert(
        "public.category", row(1, { { "name", "Première visite" }, { "color", "#8E24AA" } }));
    store.insert(
        "location.site", row(1, { { "name", "Cabinet principal" }, { "color", "#3949AB" } }));
    store.insert("location.local",
        row(1, { { "name", "Salle 1" }, { "color", "#00897B" }, { "id_site", 1 } }));
}

int minutesOf(const char* time)
{
    return std::stoi(std::string(time, 2)) * 60 + std::stoi(std::string(time + 3, 2));
}

void seedAppointments(TestServer& server)
{
    struct Slot
    {
        int day;
        const char* start;
        const char* end;
        int professional;
        const char* professionalName;
        int client;
        const char* clientName;
    };
    const Slot slots[] = { { 0, "09:00", "09:45", 2, "Claire Dubois", 10, "Sophie Bernard" },
        { 0, "10:00", "10:30", 2, "Claire Dubois", 11, "Lucas Petit" },
        { 0, "14:00", "15:00", 3, "Marc Lefèvre", 12, "Emma Robert" },
        { 1, "09:30", "10:15", 2, "Claire Dubois", 13, "Hugo Richard" },
        { 1, "11:00", "11:45", 3, "Marc Lefèvre", 14, "Léa Durand" },
        { -1, "16:00", "16:30", 2, "Claire Dubois", 10, "Sophie Bernard" } };
    int id = 1;
    for (const Slot& slot : slots) {
        const int rdvId = id++;
        Json participant = row(rdvId,
            { { "id_rdv", rdvId }, { "id_contact", slot.client }, { "id_status", 1 },
                { "contact_name", slot.clientName } });
        server.store().insert("agenda.rdv",
            row(rdvId,
                { { "date_rdv", dayText(slot.day) }, { "start_time", slot.start },
                    { "end_time", slot.end },
                    { "time", minutesOf(slot.end) - minutesOf(slot.start) },
                    { "status_rdv", "Confirmé" }, { "id_prof", slot.professional },
                    { "prof_name", slot.professionalName }, { "id_customer", slot.client },
                    { "customer_name", slot.clientName }, { "id_site", 1 },
                    { "lstRdvContacts", Json::array({ participant }) } }));
    }
}
} // namespace

void seedDemo(TestServer& server, const std::string& password)
{
    seedPeople(server, password);
    seedCatalogue(server);
    seedAppointments(server);
}

} // namespace testserver

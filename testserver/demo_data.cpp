/*
 * Builds the whole demo tenant in an empty store: people, catalogue, one detailed client file,
 * reminders, appointments, working days and case notes, followed by the sets kept in other
 * modules. seedDemoIfEmpty() is the guarded entry and seedDemo() runs the steps in order. The rows
 * link to each other by fixed ids written out in several functions, so an id changed in one place
 * has to be changed in the others. Dates are counted from the current day, which keeps the agenda
 * and the reminders around today whenever the data is made.
 */
#include "demo_data.h"

#include "demo_admin_data.h"
#include "demo_billing.h"
#include "demo_documents.h"
#include "demo_forms.h"
#include "demo_reference_data.h"
#include "demo_rows.h"
#include "test_server.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

namespace testserver {

namespace {
constexpr int demoTenantId = 1;

// The local calendar day that lies `offsetDays` from now, negative for the past: on 10 June 2025,
// -2 gives 2025-06-08. The ten characters and their end fit in the buffer.
std::string dayText(int offsetDays)
{
    const std::time_t now = std::time(nullptr) + static_cast<std::time_t>(offsetDays) * 86400;
    std::tm local {};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// Completes a row with the common columns. The tenant and is_deleted keep a value given by the
// caller, which is how shared rows (tenant 0) and deleted ones are made. The id, both dates and
// the creator are overwritten, so a row that needs another date must set it after this call, as
// seedCases() does.
Json row(int id, Json fields)
{
    fields["id"] = id;
    if (!fields.contains("id_client"))
        fields["id_client"] = demoTenantId;
    if (!fields.contains("is_deleted"))
        fields["is_deleted"] = 0;
    fields["create_date"] = dayText(0) + " 08:00:00";
    fields["update_date"] = dayText(0) + " 08:00:00";
    fields["userid_create"] = 1;
    return fields;
}

// Stores roles, staff and clients. Staff have ids 1 to 4 both as contact and as user, and clients
// are contacts 10 to 14; appointments, reminders, cases and billing refer to these numbers
// directly.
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
    // The last number is the id of a role stored just above: the first person is an administrator,
    // the others are professionals.
    const Person staff[] = { { 1, "Alice", "Martin", "admin@demo.local", "admin", 1 },
        { 2, "Claire", "Dubois", "claire@demo.local", "claire", 2 },
        { 3, "Marc", "Lefèvre", "marc@demo.local", "marc", 2 },
        { 4, "Julie", "Moreau", "julie@demo.local", "julie", 2 } };
    for (const Person& person : staff) {
        store.insert("person.contact",
            row(person.id,
                { { "firstname", person.first }, { "lastname", person.last }, { "id_type", 1 },
                    { "email", person.email } }));
        // The user row points back to the contact with the same id. Each account gets the same
        // password, enciphered separately for each row.
        store.insert("person.user",
            row(person.id,
                { { "key", person.login }, { "value", person.email },
                    { "password", server.cipher().encipher(password) }, { "id_contact", person.id },
                    { "roles", Json::array({ person.role }) }, { "active", 1 } }));
    }

    const char* clients[][4]
        = { { "Sophie", "Bernard", "06 12 34 56 78", "sophie.bernard@exemple.fr" },
              { "Lucas", "Petit", "06 98 76 54 32", "lucas.petit@exemple.fr" },
              { "Emma", "Robert", "07 11 22 33 44", "emma.robert@exemple.fr" },
              { "Hugo", "Richard", "06 55 44 33 22", "hugo.richard@exemple.fr" },
              { "Léa", "Durand", "07 66 77 88 99", "lea.durand@exemple.fr" } };
    // Clients start at 10, which leaves room after the staff contacts. The order of the table
    // fixes their ids, so a new client belongs at the end.
    int id = 10;
    for (const auto& client : clients) {
        store.insert("person.contact",
            row(id++,
                { { "firstname", client[0] }, { "lastname", client[1] }, { "phone", client[2] },
                    { "email", client[3] }, { "id_type", 2 }, { "status", "Actif" } }));
    }
    store.insert("person.company",
        row(1, { { "name", "Cabinet Demo" }, { "shortname", "Demo" }, { "city", "Lyon" } }));
    // Company 2 is the one that the client's employment row and two of the demo bills refer to.
    store.insert("person.company",
        row(2,
            { { "name", "Atelier Horizon" }, { "shortname", "Horizon" }, { "city", "Nantes" } }));
}

// The common shape of types and statuses: an alias for code, a name in three languages and a
// colour. `resource` tells what kind of record the entry applies to, so one table serves people,
// rooms, appointments and others.
Json named(int id, const char* alias, const char* resource, const char* fr, const char* en,
    const char* es, const char* color)
{
    return row(id,
        { { "alias", alias }, { "resource", resource }, { "name_fr", fr }, { "name_en", en },
            { "name_es", es }, { "color", color }, { "isnot_modifiable", 0 } });
}

// The file of the client Sophie Bernard (10): her site and room, her details and a few rows in
// each of her sections, for trying the contact's tab.
void seedClientFile(TestServer& server)
{
    RowStore& store = server.store();
    // Type ids 6 and 7 are used in this function; seedCatalogue() takes 1 to 5, 8 and 9 in the
    // same table, so a new type needs an id outside 1 to 9.
    store.insert("public.type",
        named(6, "allergy", "ex_person", "Allergie", "Allergy", "Alergia", "#E53935"));
    // seedPeople() has already stored contact 10 with its basic fields. They are repeated here
    // beside the details, so this row is complete by itself. Site 1 and room 1 come from
    // seedCatalogue(), and their names are copied next to the ids, so a renamed site or room has
    // to be changed here too.
    store.insert("person.contact",
        row(10,
            { { "firstname", "Sophie" }, { "lastname", "Bernard" }, { "phone", "06 12 34 56 78" },
                { "email", "sophie.bernard@exemple.fr" }, { "id_type", 2 }, { "status", "Actif" },
                { "chartno", "D-2024-0117" }, { "sex", "female" }, { "ddn", "1986-04-23" },
                { "street", "8 quai Saint-Vincent" }, { "city", "Lyon" },
                { "postal_code", "69001" }, { "province", "Rhône" }, { "country", "France" },
                { "id_site", 1 }, { "site", "Cabinet principal" }, { "id_local", 1 },
                { "local", "Salle 1" }, { "note", "Préfère les rendez-vous en début de matinée." },
                { "userid_create", 1 } }));
    // Marks a row as belonging to contact 10 and then completes it through row(). The resource is
    // a parameter because extra information is filed under "ex_person" while the other sections
    // use "person". Ids are chosen per table, so the same id may come back in another one.
    const auto owned = [](int id, const char* resource, Json fields) {
        fields["resource"] = resource;
        fields["id_resource"] = 10;
        return row(id, std::move(fields));
    };
    store.insert("location.address",
        owned(1, "person",
            { { "street", "8 quai Saint-Vincent" }, { "city", "Lyon" }, { "postal_code", "69001" },
                { "province", "Rhône" }, { "country", "France" }, { "note", "Domicile" } }));
    // A deleted address beside the current one, so that the section has a row which a list of live
    // addresses must leave out.
    store.insert("location.address",
        owned(2, "person",
            { { "street", "3 place Bellecour" }, { "city", "Lyon" }, { "postal_code", "69002" },
                { "province", "Rhône" }, { "is_deleted", 1 } }));
    store.insert("person.communication",
        owned(1, "person",
            { { "key", "mobile" }, { "value", "06 12 34 56 78" }, { "note", "Personnel" } }));
    store.insert("person.communication",
        owned(2, "person",
            { { "key", "email" }, { "value", "s.bernard@horizon.fr" }, { "note", "Travail" } }));
    // The description holds the alias of type 6 stored above and not its displayed name, so the
    // two texts must stay equal.
    store.insert("public.extra_info",
        owned(1, "ex_person", { { "description", "allergy" }, { "value", "Pénicilline" } }));
    // The total is stored and not computed: 2 x 60.0 = 120.0. It has to be changed together with
    // the quantity or the price.
    store.insert("product.item_resource",
        owned(1, "person",
            { { "id_item", 1 }, { "item_name", "Consultation" }, { "category", "Soins" },
                { "quantity", 2 }, { "price", 60.0 }, { "total", 120.0 }, { "tickler", 1 } }));
    // The line's information entry names the line as its owner.
    store.insert("public.type",
        named(7, "duration", "ex_product", "Durée", "Duration", "Duración", "#8E24AA"));
    store.insert("public.extra_info",
        row(2,
            { { "resource", "product_person" }, { "id_resource", 1 }, { "description", "duration" },
                { "value", "45 min" } }));
    // One row serves both people: it holds the two contact ids with their names, and the phone is
    // that of contact 11.
    store.insert("person.relation",
        row(1,
            { { "id_contact_a", 10 }, { "id_contact_b", 11 }, { "contacta_name", "Sophie Bernard" },
                { "contactb_name", "Lucas Petit" }, { "relation", "Conjoint" }, { "autorized", 1 },
                { "phone", "06 98 76 54 32" } }));
    store.insert("person.contact_company",
        row(1,
            { { "id_contact", 10 }, { "id_company", 2 }, { "company_name", "Atelier Horizon" },
                { "function", "Architecte" } }));
}

// Stores the lists that other rows choose from: items, types, statuses, a form category, the site
// with its rooms, a form and the agenda's basic settings. The ids matter more than the order here,
// since the other functions write them as plain numbers.
void seedCatalogue(TestServer& server)
{
    RowStore& store = server.store();
    store.insert("product.item",
        row(1,
            { { "name", "Consultation" }, { "ref", "CONS-01" }, { "price_unit_sell", 60.0 },
                { "is_public", 1 } }));
    // Item 2 is the one that the generated appointments carry, by id and by name.
    store.insert("product.item",
        row(2,
            { { "name", "Suivi" }, { "ref", "SUIV-01" }, { "price_unit_sell", 45.0 },
                { "is_public", 1 } }));
    store.insert("person.company",
        row(3,
            { { "name", "Cabinet Aumira Démo" }, { "shortname", "Aumira" }, { "city", "Lyon" },
                { "phone", "04 78 00 00 00" }, { "email", "contact@demo.local" },
                { "is_owner", 1 } }));

    // Types 1 and 2 are the id_type of the staff and of the clients, 3 that of the reminders, 4
    // that of the rooms and 5 that of the site.
    store.insert(
        "public.type", named(1, "staff", "person", "Personnel", "Staff", "Personal", "#1E88E5"));
    store.insert(
        "public.type", named(2, "client", "person", "Client", "Client", "Cliente", "#43A047"));
    store.insert(
        "public.type", named(3, "call", "reminder", "Appel", "Call", "Llamada", "#FB8C00"));
    store.insert("public.type",
        named(4, "room", "local", "Salle de soin", "Treatment room", "Sala", "#00897B"));
    store.insert(
        "public.type", named(5, "site", "site", "Cabinet", "Practice", "Consultorio", "#3949AB"));
    // Appointments store the type as its French name, so "Suivi" and "Bilan" must match the texts
    // written in type_rdv.
    store.insert("public.type",
        named(8, "follow_up", "rdv", "Suivi", "Follow-up", "Seguimiento", "#1E88E5"));
    store.insert("public.type",
        named(9, "assessment", "rdv", "Bilan", "Assessment", "Evaluación", "#8E24AA"));
    // Appointments likewise store the French name of their status, while their participants refer
    // to status 1 by id.
    store.insert("public.status",
        named(1, "confirmed", "rdv", "Confirmé", "Confirmed", "Confirmado", "#43A047"));
    store.insert("public.status",
        named(2, "unconfirmed", "rdv", "À confirmer", "To confirm", "Por confirmar", "#FB8C00"));
    store.insert("public.status",
        named(3, "cancelled", "rdv", "Annulé", "Cancelled", "Cancelado", "#E53935"));
    store.insert(
        "public.status", named(4, "active", "person", "Actif", "Active", "Activo", "#43A047"));
    // The form stored further down belongs to this category through id_category 1.
    store.insert("public.category",
        row(1,
            { { "name", "Bilans" }, { "alias", "assessment" }, { "resource", "form" },
                { "description", "Formulaires de bilan" }, { "id_parent", 0 },
                { "color", "#8E24AA" } }));

    store.insert("location.site",
        row(1,
            { { "name", "Cabinet principal" }, { "shortname", "Principal" }, { "color", "#3949AB" },
                { "id_type", 5 }, { "phone", "04 78 00 00 00" }, { "email", "accueil@demo.local" },
                { "street", "12 rue de la République" }, { "postal_code", "69002" },
                { "city", "Lyon" }, { "country", "France" }, { "is_rdv", 1 },
                { "is_default", 1 } }));
    const char* rooms[][2]
        = { { "Salle 1", "#00897B" }, { "Salle 2", "#6D4C41" }, { "Salle de groupe", "#5E35B1" } };
    // Rooms get ids 1 to 3 in the order of the table. Appointments refer to a room by its name,
    // not by its id.
    int id = 1;
    for (const auto& room : rooms) {
        store.insert("location.local",
            row(id++,
                { { "name", room[0] }, { "color", room[1] }, { "id_site", 1 }, { "id_type", 4 },
                    { "max_quantity", 6 }, { "is_rdv", 1 } }));
    }

    store.insert("public.form",
        row(1,
            { { "name", "Bilan initial" }, { "description", "Premier rendez-vous" },
                { "html",
                    "<html><body><form><label>Motif <input name=\"motif\"/></label>"
                    "<label>Notes <textarea "
                    "name=\"notes\"></textarea></label></form></body></html>" },
                { "id_form", 0 }, { "id_resource", 0 }, { "id_category", 1 }, { "lang", "fr" } }));

    // The model of an ordinary day: key and value hold its opening and closing time, here 08:00 to
    // 18:00. seedAgendaDays() adds model 2 for days on call and refers to both by id.
    store.insert("agenda.day",
        row(1,
            { { "id_scale_day", 1 }, { "id_contact", 0 }, { "name", "Journée" },
                { "color", "#FFFFFF" }, { "key", "08:00" }, { "value", "18:00" }, { "note", "" },
                { "flag", 0 }, { "period_time", 15 }, { "is_default", 1 } }));
    // Period type 1 has disable_rdv set; the lunch breaks of seedAgendaDays() use it, whereas type
    // 2 leaves appointments open.
    store.insert("agenda.type_periode",
        row(1,
            { { "name", "Pause" }, { "note", "" }, { "color", "#CCCCCC" }, { "disable_rdv", 1 },
                { "key", "" }, { "value", "" }, { "is_default", 1 }, { "is_public", 0 } }));
}

void seedReminders(TestServer& server)
{
    struct DemoReminder
    {
        const char* subject;
        // Days from today, negative for the past.
        int day;
        const char* time;
        int concerned; // a contact, or 0
        const char* concernedName;
        const char* linkedName;
        const char* note;
        int acknowledged;
        int deleted;
    };
    // Covers the cases a reminder list has to tell apart: due today, due later, past and
    // acknowledged, without a contact, and deleted. The one at 23:45 is still ahead for nearly the
    // whole day.
    const DemoReminder reminders[] = {
        { "Rappeler Sophie Bernard", 0, "09:30", 10, "Sophie Bernard", "", "", 0, 0 },
        { "Envoyer le devis", 1, "09:30", 11, "Lucas Petit", "", "", 0, 0 },
        { "Relancer la facture", 2, "09:30", 12, "Emma Robert", "", "", 0, 0 },
        { "Préparer le bilan annuel", 0, "23:45", 11, "Lucas Petit", "Atelier Horizon",
            "Avec les chiffres du trimestre", 0, 0 },
        { "Confirmer la salle", -3, "14:00", 0, "", "", "", 1, 0 },
        { "Ancien rappel", 1, "10:00", 0, "", "", "", 0, 1 },
    };
    int id = 1;
    for (const DemoReminder& reminder : reminders) {
        // A reminder without a contact has concerned 0, and its contact type and phone are then
        // stored as empty texts.
        server.store().insert("public.reminder",
            row(id++,
                { { "id_type", 3 }, { "id_site", 1 }, { "subject", reminder.subject },
                    { "resource_concerned_type", reminder.concerned ? "person" : "" },
                    { "id_resource_concerned", reminder.concerned },
                    { "resource_name_concerned", reminder.concernedName },
                    { "resource_name_linked", reminder.linkedName },
                    { "sms_concerned", reminder.concerned ? "06 12 34 56 78" : "" },
                    { "displayalert", 1 }, { "sendemail", 0 },
                    { "acknowledgereminder", reminder.acknowledged },
                    { "is_deleted", reminder.deleted }, { "remindeveryday", 0 },
                    { "reminderdate", dayText(reminder.day) }, { "remindertime", reminder.time },
                    { "note", reminder.note } }));
    }
}

// Sophie Bernard's notes: three cases with their lines (one note with a picture and a list),
// and two note templates of the tenant.
void seedCases(TestServer& server)
{
    RowStore& store = server.store();
    struct DemoCase
    {
        int id;
        int daysAgo;
        const char* title;
        const char* state;
        const char* priority;
    };
    // Ages in days are 2, 20 and 60, with a different state and priority each, so that sorting and
    // filtering give visible results.
    const DemoCase cases[] = { { 1, 2, "Suivi lombalgie", "in.progress", "high" },
        { 2, 20, "Bilan postural", "open", "normal" },
        { 3, 60, "Entorse cheville", "resolved", "low" } };
    for (const DemoCase& demo : cases) {
        Json fields { { "resource", "person" }, { "id_resource", 10 },
            { "resource_name", "Sophie Bernard" }, { "name", demo.title },
            { "description", demo.title }, { "state", demo.state }, { "priority", demo.priority },
            { "note", "Dossier de Sophie Bernard" } };
        Json record = row(demo.id, fields);
        // row() has stamped today's date, so the age of the case is written over it afterwards.
        record["create_date"] = dayText(-demo.daysAgo) + " 09:30:00";
        record["update_date"] = dayText(-demo.daysAgo) + " 09:30:00";
        store.insert("public.case", record);
    }
    // The image is embedded in the note as a data URI, so showing it needs no other stored file.
    const std::string picture
        = "<p><img "
          "src=\"data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAABgAAAAYCAIAAABvFaqvAAAALklEQVR42"
          "mOQ63iKhv7PYEBDxKhhGDWIjgaRpw1TzahB9DRoNGWP5rVRg+hiEABdyIZuzgb25wAAAABJRU5ErkJggg==\" "
          "width=\"48\" height=\"48\" /></p>";
    struct DemoCaseLine
    {
        int id;
        int caseId;
        int daysAgo;
        const char* subject;
        // A std::string, unlike the other texts, because the first line is joined with the picture
        // when the table is built.
        std::string html;
    };
    // The second number is the case. No line is older than its case: case 3 was opened 60 days ago
    // and has lines from 60 and 45 days ago.
    const DemoCaseLine lines[] = {
        { 1, 1, 2, "Première séance",
            "<p>Douleur <b>lombaire</b> depuis trois semaines.</p><ul><li>Étirements matin et "
            "soir</li><li>Chaleur locale</li><li>Revoir dans 10 jours</li></ul>"
                + picture },
        { 2, 1, 1, "Deuxième séance",
            "<p>Nette amélioration, <i>mobilité</i> retrouvée à 80 %.</p>" },
        { 3, 2, 20, "Évaluation initiale",
            "<p>Posture en avant, épaules enroulées.</p><ol><li>Gainage</li><li>Respiration</li>"
            "</ol>" },
        { 4, 3, 60, "Consultation", "<p>Entorse bénigne, repos et glace.</p>" },
        { 5, 3, 45, "Contrôle", "<p>Reprise de la marche sans douleur. Dossier clos.</p>" },
    };
    for (const DemoCaseLine& demo : lines) {
        // The note is stored as Base64 of its HTML, so a reader has to decode it before showing
        // it. `ordre` takes the line's id, which rises with time within a case and so keeps its
        // lines in sequence.
        Json line = row(demo.id,
            { { "id_case", demo.caseId }, { "resource", "person" }, { "id_resource", 10 },
                { "resource_name", "admin" }, { "description", demo.subject },
                { "note", demoBase64(demo.html) }, { "date", dayText(-demo.daysAgo) + " 10:00:00" },
                { "ordre", demo.id } });
        line["create_date"] = dayText(-demo.daysAgo) + " 10:00:00";
        line["update_date"] = dayText(-demo.daysAgo) + " 10:00:00";
        store.insert("public.case_history", line);
    }
    const std::pair<const char*, const char*> templates[] = {
        { "Compte-rendu type",
            "<h3>Compte-rendu de séance</h3><p><b>Motif :</b> </p><p><b>Observations :</b> "
            "</p><ul><li>Douleur (0-10) : </li><li>Mobilité : </li></ul><p><b>Conseils :</b> "
            "</p>" },
        { "Bilan initial",
            "<h3>Bilan initial</h3><ol><li>Antécédents</li><li>Examen</li><li>Objectifs</li>"
            "</ol>" },
    };
    int templateId = 1;
    // Unlike the notes of the case lines, the HTML of a template is stored as it is, without
    // Base64.
    for (const auto& [name, html] : templates) {
        store.insert("public.settings",
            row(templateId++,
                { { "resource", "case" }, { "name", name }, { "text", html }, { "id_user", 1 },
                    { "id_resource", 1 }, { "resource_name", "admin" },
                    { "isnot_modifiable", 0 } }));
    }
}

// Minutes counted from midnight, as hours and minutes: 630 gives "10:30". There is no wrap at 24
// hours; the latest time asked for here is 945, or "15:45".
std::string clockText(int minutes)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60, minutes % 60);
    return text;
}

// Appointments on the weekdays from a week before today to two weeks after, for both
// professionals, in the rooms of the main site.
void seedAppointments(TestServer& server)
{
    struct Person
    {
        int id;
        const char* name;
    };
    const Person professionals[] = { { 2, "Claire Dubois" }, { 3, "Marc Lefèvre" } };
    const Person clients[] = { { 10, "Sophie Bernard" }, { 11, "Lucas Petit" },
        { 12, "Emma Robert" }, { 13, "Hugo Richard" }, { 14, "Léa Durand" } };
    // "Confirmé" stands twice, so two appointments in three are confirmed.
    const char* statuses[] = { "Confirmé", "Confirmé", "À confirmer" };
    const char* rooms[] = { "Salle 1", "Salle 2" };
    int id = 1;
    // Both ends are included, which makes 22 days. They hold 16 weekdays when today is one and 15
    // otherwise, so at 8 appointments a day the ids end at 128 or 120.
    for (int day = -7; day <= 14; ++day) {
        const std::time_t when = std::time(nullptr) + static_cast<std::time_t>(day) * 86400;
        std::tm local {};
        localtime_r(&when, &local);
        if (local.tm_wday == 0 || local.tm_wday == 6)
            continue;
        for (int p = 0; p < 2; ++p) {
            for (int slot = 0; slot < 4; ++slot) {
                // Slots are 90 minutes apart from 09:00, with an hour more from the third on to
                // skip lunch, and the second professional starts 30 minutes later. The first has
                // 09:00, 10:30, 13:00 and 14:30; the second has 09:30, 11:00, 13:30 and 15:00. At
                // 45 minutes each, the last one before lunch ends at 11:45.
                const int start = 9 * 60 + slot * 90 + (slot >= 2 ? 60 : 0) + p * 30;
                const int rdvId = id++;
                // Goes round the five clients by appointment number: appointment 1 of the first
                // professional takes index 1, which is contact 11.
                const Person& client = clients[(rdvId + p) % 5];
                // The participant is a complete row, but it is not inserted by itself: it travels
                // inside the appointment's lstRdvContacts and shares its id.
                Json participant = row(rdvId,
                    { { "id_rdv", rdvId }, { "id_contact", client.id }, { "id_status", 1 },
                        { "type_contact", "client" }, { "contact_name", client.name } });
                server.store().insert("agenda.rdv",
                    row(rdvId,
                        { { "date_rdv", dayText(day) }, { "start_time", clockText(start) },
                            { "end_time", clockText(start + 45) }, { "time", 45 },
                            { "status_rdv", statuses[rdvId % 3] }, { "type_rdv", "Suivi" },
                            { "reason", "Consultation de suivi" },
                            { "id_prof", professionals[p].id },
                            { "prof_name", professionals[p].name }, { "id_customer", client.id },
                            { "customer_name", client.name }, { "id_site", 1 },
                            { "site", "Cabinet principal" }, { "local", rooms[p] },
                            { "id_item", 2 }, { "item_name", "Suivi" },
                            { "lstRdvContacts", Json::array({ participant }) } }));
            }
        }
    }
}
// The working days of the three professionals around today, with a day message now and then, a
// day on call on Fridays, a lunch break closed to appointments for Claire, and a crowded
// morning today for Claire, whose appointments overlap.
void seedAgendaDays(TestServer& server)
{
    RowStore& store = server.store();
    // Day model 2 closes at 19:00 instead of 18:00. The colour and the hours are repeated in the
    // day rows below, so both places have to change together.
    store.insert("agenda.day",
        row(2,
            { { "id_scale_day", 1 }, { "id_contact", 0 }, { "name", "Garde" },
                { "color", "#FFE0B2" }, { "key", "08:00" }, { "value", "19:00" }, { "note", "" },
                { "flag", 0 }, { "period_time", 15 }, { "is_default", 0 } }));
    store.insert("agenda.type_periode",
        row(2,
            { { "name", "Réunion" }, { "note", "" }, { "color", "#90CAF9" }, { "disable_rdv", 0 },
                { "key", "" }, { "value", "" }, { "is_default", 0 }, { "is_public", 0 } }));
    // One entry per weekday, Monday first: Tuesday and Thursday have a message, the others are
    // empty.
    const char* messages[] = { "", "Réunion d'équipe à 13h", "", "Fermeture à 17h", "" };
    int id = 1;
    int periodId = 1;
    for (int day = -7; day <= 14; ++day) {
        const std::time_t when = std::time(nullptr) + static_cast<std::time_t>(day) * 86400;
        std::tm local {};
        localtime_r(&when, &local);
        // Besides leaving weekends free, this keeps tm_wday between 1 and 5, so the index tm_wday
        // - 1 stays within the five messages.
        if (local.tm_wday == 0 || local.tm_wday == 6)
            continue;
        const bool onCall = local.tm_wday == 5;
        // 2 to 4 are the contact ids of the three professionals given by seedPeople(). Only
        // professional 2 gets an author and a day message.
        for (int professional = 2; professional <= 4; ++professional) {
            store.insert("agenda.day_template",
                row(id++,
                    { { "id_contact", professional }, { "id_day", onCall ? 2 : 1 },
                        { "day", dayText(day) }, { "author", professional == 2 ? "claire" : "" },
                        { "day_message", professional == 2 ? messages[local.tm_wday - 1] : "" },
                        { "color", onCall ? "#FFE0B2" : "#FFFFFF" }, { "key", "08:00" },
                        { "value", onCall ? "19:00" : "18:00" } }));
        }
        // The break is written once per weekday and for user 2 alone. Its own counter numbers the
        // periods, since `id` moves on by three each day.
        store.insert("agenda.periode",
            row(periodId++,
                { { "id_type_periode", 1 }, { "start_time", "12:00" }, { "end_time", "13:00" },
                    { "duration", 60 }, { "note", "" }, { "color", "#CCCCCC" }, { "key", "Pause" },
                    { "value", "1" }, { "id_day", 1 }, { "date", dayText(day) },
                    { "id_template", 0 }, { "id_list", 0 }, { "id_user", 2 },
                    { "prof_name", "Claire Dubois" }, { "is_public", 0 } }));
    }

    // Today's crowded morning for Claire, and a few appointments for Julie.
    struct Crowded
    {
        const char* start;
        const char* end;
        int minutes;
        const char* client;
        int clientId;
        int professional;
        const char* room;
    };
    // Between 08:30 and 08:45 the first three appointments, all of professional 2, run at once.
    // The minutes are written out and must agree with the start and end times. These rows are
    // stored for today even at a weekend.
    const Crowded crowded[] = { { "08:00", "09:00", 60, "Emma Robert", 12, 2, "Salle de groupe" },
        { "08:15", "08:45", 30, "Hugo Richard", 13, 2, "Salle 2" },
        { "08:30", "09:30", 60, "Léa Durand", 14, 2, "Salle de groupe" },
        { "09:00", "09:15", 15, "Lucas Petit", 11, 4, "Salle 1" },
        { "10:00", "11:00", 60, "Sophie Bernard", 10, 4, "Salle de groupe" },
        { "14:00", "14:45", 45, "Emma Robert", 12, 4, "Salle 1" } };
    // seedAppointments() writes to the same table with ids up to 128, so 500 keeps these apart.
    int rdvId = 500;
    for (const Crowded& rdv : crowded) {
        const char* prof = rdv.professional == 2 ? "Claire Dubois" : "Julie Moreau";
        store.insert("agenda.rdv",
            row(rdvId,
                { { "date_rdv", dayText(0) }, { "start_time", rdv.start }, { "end_time", rdv.end },
                    { "time", rdv.minutes }, { "status_rdv", "Confirmé" }, { "type_rdv", "Bilan" },
                    { "reason", "Bilan initial" }, { "color", "#B3E5FC" },
                    { "id_prof", rdv.professional }, { "prof_name", prof },
                    { "id_customer", rdv.clientId }, { "customer_name", rdv.client },
                    { "id_site", 1 }, { "site", "Cabinet principal" }, { "local", rdv.room },
                    { "lstRdvContacts", Json::array() } }));
        ++rdvId;
    }
}

} // namespace

// The password is shared by the staff accounts and those of the administration data.
// seedClientFile() comes after seedPeople() because both store contact 10 and the fuller row is
// meant to be the later one. Nothing here checks for existing rows; seedDemoIfEmpty() does.
void seedDemo(TestServer& server, const std::string& password)
{
    server.store().setTenantCode(demoTenantId, "DEMO");
    seedPeople(server, password);
    seedCatalogue(server);
    seedClientFile(server);
    seedReminders(server);
    seedAppointments(server);
    seedAgendaDays(server);
    seedCases(server);
    seedDemoAdministration(server, password);
    seedDemoBilling(server.store());
    seedDemoForms(server);
    seedDemoDocuments(server);
    seedDemoActivity(server);
    seedDemoReferenceData(server);
}

} // namespace testserver

namespace testserver {

// Returns whether the demo data was written. A store that already holds something is left as it
// is, so a restart on kept data neither doubles the rows nor overwrites changes, and `password`
// then has no effect.
bool seedDemoIfEmpty(TestServer& server, const std::string& password)
{
    if (!server.store().isEmpty())
        return false;
    seedDemo(server, password);
    return true;
}

} // namespace testserver

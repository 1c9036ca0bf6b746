// Times the reading of a day-or-week agenda reply (2,000 appointments with two participants
// each, over five days) and of a reference-data bundle (500 rows in each of its nine lists)
// against the bare JSON parse of the same bytes. Build in Release and run by hand.

#include "bench_timing.h"
#include "data/models/agenda_rdvs_response.h"
#include "data/models/reference_data.h"
#include "utils/local_time_zone.h"

#include <QCoreApplication>

#include <cstdio>
#include <string>

namespace {
// Builds two JSON replies in memory and hands each one, as text, to a timing helper along with a
// function that parses it and turns it into records. Small functions each return one row as a Json
// object; agendaReply() and bundleReply() nest those rows and serialise the whole. Nothing is
// random and no state is shared: a row follows from its arguments alone, so two runs time the same
// bytes. Several ids are tied together across rows, such as a template and its period, and must be
// changed together. Any change to a row also changes the length of the text, and so the figures.
constexpr int appointmentCount = 2000;
constexpr int dayCount = 5;
constexpr int bundleRows = 500;

// Wraps round after dayCount days from 4 March 2024, so any n from 0 up gives one of the dates 04
// to 08: n = 7 gives 4 + 2, "2024-03-06".
std::string day(int n)
{
    char text[16];
    std::snprintf(text, sizeof text, "2024-03-%02d", 4 + n % dayCount);
    return text;
}

// The day stays within 1 to 28, so the date is valid for any row from 0 up. Row 65 at hour 9 gives
// "2024-03-10T09:05:35.000": 65 % 28 = 9, 65 % 60 = 5 and 455 % 60 = 35.
std::string isoStamp(int row, int hour)
{
    char text[32];
    std::snprintf(text, sizeof text, "2024-03-%02dT%02d:%02d:%02d.000", 1 + row % 28, hour,
        row % 60, (row * 7) % 60);
    return text;
}

// Minutes since midnight as HH:MM, without seconds; 1065 gives "17:45". A value past midnight
// wraps to the next day's hour.
std::string clock(int minutes)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60 % 24, minutes % 60);
    return text;
}

// The six base keys of a row of tenant 2, its dates written as ISO-8601 on day `n`.
Json isoBaseKeys(int id, int n, int updateHour)
{
    Json json = Json::object();
    json["id"] = id;
    json["id_client"] = 2;
    json["is_deleted"] = 0;
    // These stamps spread over 28 days and are independent of day(): row 10 is dated 4 March by
    // day() but stamped 11 March here.
    json["create_date"] = isoStamp(n, 9);
    json["update_date"] = isoStamp(n, updateHour);
    json["userid_create"] = 1;
    return json;
}

Json participant(int row, int n)
{
    Json json = Json::object();
    // Two ids are set aside per row, so participants never share one: row 3 has 6 and 7.
    json["id"] = row * 2 + n;
    json["id_client"] = 2;
    json["id_rdv"] = row;
    json["id_status"] = 0;
    // Participant 0 is the client, with the same 1000 + row as the appointment's id_customer;
    // participant 1 is the professional, 7, as in id_prof.
    json["id_contact"] = n == 0 ? 1000 + row : 7;
    json["id_list"] = 0;
    json["type_contact"] = n == 0 ? "client" : "professionnal";
    json["contact_name"] = n == 0 ? "Dupont, Jean " + std::to_string(row) : "Dr Martin";
    json["site_position"] = "Centre";
    json["is_anonyme"] = 0;
    json["is_cancelled"] = 0;
    json["is_deleted"] = 0;
    json["hour_status_1"] = nullptr;
    json["hour_status_2"] = nullptr;
    json["hour_status_3"] = nullptr;
    json["hour_status_4"] = nullptr;
    json["hour_status_5"] = nullptr;
    json["update_date"] = isoStamp(row, 17);
    json["create_date"] = isoStamp(row, 9);
    return json;
}

Json appointment(int row)
{
    // Starts fall on 40 quarter-hours from 08:00 to 17:45, then repeat: row 39 gives 480 + 585 =
    // 1065, row 40 is back at 480. Since 40 is a multiple of dayCount, rows 40 apart share both
    // day and start, which puts 50 appointments on each start that a day uses.
    const int start = 8 * 60 + (row * 15) % (10 * 60);
    Json json = isoBaseKeys(row, row, 17);
    json["id_site"] = 3;
    json["id_type"] = 1 + row % 4;
    json["status_rdv"] = "Confirmé";
    json["type_rdv"] = "Suivi";
    json["start_time"] = clock(start);
    // The end carries seconds and the start does not ("08:00" and "08:30:00"), so the reader meets
    // both shapes in each row.
    json["end_time"] = clock(start + 30) + ":00";
    json["time"] = 30;
    json["date_rdv"] = day(row);
    json["reason"] = "Consultation de suivi";
    // Rows divisible by 3 have a note, the others a JSON null. The Json(...) around the text makes
    // both branches a Json; with a bare literal, nullptr would become a null character pointer
    // instead.
    json["note"] = row % 3 ? nullptr : Json("Apporter les résultats.");
    json["color"] = "#336699";
    // A JSON true or false, true for one row in ten, where the other flags of the row are the
    // numbers 0 and 1.
    json["urgency"] = row % 10 == 0;
    json["priority"] = "normal";
    json["is_confidential"] = 0;
    json["password"] = nullptr;
    json["key"] = "+33 4 78 00 00 00";
    json["value"] = "client" + std::to_string(row) + "@exemple.fr";
    json["local"] = "Salle 1";
    json["site"] = "Centre";
    json["prof_name"] = "Dr Martin";
    json["id_prof"] = 7;
    json["customer_name"] = "Dupont, Jean " + std::to_string(row);
    json["id_customer"] = 1000 + row;
    json["customer_address"] = "1 rue des Lilas Lyon";
    json["id_item"] = 9;
    json["item_name"] = "Séance individuelle";
    json["id_bill"] = nullptr;
    json["bill_name"] = nullptr;
    json["mail_sent"] = 0;
    json["customer_ddn"] = "1980-02-29";
    // A braced list of objects becomes a JSON array. It would become an object only if each
    // element were a pair starting with a string.
    json["lstRdvContacts"] = { participant(row, 0), participant(row, 1) };
    return json;
}

// Type 1 is the default, and the one that dayTemplate() embeds and names in id_day.
Json dayType(int n)
{
    Json json = isoBaseKeys(n, n, 10);
    json["id_scale_day"] = 1;
    json["id_contact"] = 0;
    json["name"] = "Journée " + std::to_string(n);
    json["color"] = "#E0F0FF";
    json["key"] = "08:00";
    json["value"] = "18:00";
    json["note"] = "";
    json["flag"] = 0;
    json["period_time"] = 15;
    json["is_default"] = n == 1 ? 1 : 0;
    return json;
}

Json periodType(int n)
{
    Json json = isoBaseKeys(n, n, 10);
    json["name"] = n == 1 ? "Libre" : "Pause";
    json["note"] = "";
    json["color"] = "#CCCCCC";
    // Type 1, the default, leaves appointments enabled; the others disable them.
    json["disable_rdv"] = n == 1 ? 0 : 1;
    json["key"] = "";
    json["value"] = "";
    json["is_default"] = n == 1 ? 1 : 0;
    json["is_public"] = 0;
    return json;
}

Json period(int n)
{
    // The offset of 500 keeps period ids apart from the template ids, which start at 100.
    // id_template must stay equal to the id that dayTemplate(n) gives itself, and id_type_periode
    // points to periodType(2).
    Json json = isoBaseKeys(500 + n, n, 10);
    json["id_type_periode"] = 2;
    json["start_time"] = "12:00";
    json["end_time"] = "13:00";
    json["duration"] = 60;
    json["note"] = nullptr;
    json["color"] = "#CCCCCC";
    json["key"] = "Pause";
    json["value"] = "1";
    json["id_day"] = 1;
    json["date"] = day(n);
    json["id_template"] = 100 + n;
    json["id_list"] = 0;
    json["id_user"] = 7;
    json["prof_name"] = "Dr Martin";
    json["is_public"] = 0;
    return json;
}

Json dayTemplate(int n)
{
    Json json = Json::object();
    json["id"] = 100 + n;
    json["id_client"] = 2;
    json["id_contact"] = 7;
    json["is_deleted"] = 0;
    json["create_date"] = isoStamp(n, 9);
    json["update_date"] = "";
    json["userid_create"] = 1;
    json["id_day"] = 1;
    json["day"] = day(n);
    json["author"] = "admin";
    json["day_message"] = "Réunion d'équipe à 17 h";
    json["color"] = "#E0F0FF";
    json["key"] = "08:00";
    json["value"] = "18:00";
    json["dayType"] = dayType(1);
    // An explicit empty array: the appointments travel in the reply's own lstRdv, not inside their
    // day's template.
    json["lstRdv"] = Json::array();
    json["lstPeriod"] = { period(n) };
    return json;
}

std::string agendaReply()
{
    Json reply = Json::object();
    // The bounds are the first and last dates that day() can return, 4 and 8 March, so the
    // appointments and templates all fall within them.
    reply["day1"] = day(0);
    reply["day2"] = day(dayCount - 1);
    reply["defaultDay"] = dayType(1);
    reply["defaultTypePeriod"] = periodType(1);
    reply["lstDayTemplate"] = Json::array();
    for (int n = 0; n < dayCount; ++n)
        reply["lstDayTemplate"].push_back(dayTemplate(n));
    // Set before the loop so that the key is present as an empty list even with a count of 0;
    // push_back alone would create the array only at the first row.
    reply["lstRdv"] = Json::array();
    for (int row = 0; row < appointmentCount; ++row)
        reply["lstRdv"].push_back(appointment(row));
    reply["lstDayType"] = { dayType(1), dayType(2), dayType(3) };
    reply["lstPeriodType"] = { periodType(1), periodType(2) };
    return reply.dump();
}

// The keys common to most lists of the bundle. It has no dates, so the rows that carry them, such
// as user() and product(), add their own.
Json lookupBase(int row)
{
    Json json = Json::object();
    json["id"] = row;
    json["id_client"] = 2;
    json["is_deleted"] = 0;
    json["color"] = "#336699";
    return json;
}

Json room(int row)
{
    Json json = lookupBase(row);
    json["name"] = "Salle " + std::to_string(row);
    json["id_site"] = 1 + row % 5;
    json["id_type"] = 4;
    json["note"] = "";
    json["max_quantity"] = 10;
    json["alert_quantity"] = 2;
    json["current_quantity"] = 0;
    json["is_rdv"] = 1;
    json["ordre"] = row;
    json["key"] = "";
    json["value"] = "";
    return json;
}

Json site(int row)
{
    Json json = lookupBase(row);
    json["name"] = "Centre " + std::to_string(row);
    json["shortname"] = "C" + std::to_string(row);
    json["id_type"] = 5;
    json["id_address"] = row;
    json["key"] = "";
    json["value"] = "";
    json["note"] = "";
    json["phone"] = "+33 4 78 00 00 00";
    json["email"] = "centre" + std::to_string(row) + "@exemple.fr";
    json["fax"] = "";
    json["street"] = "1 rue des Lilas";
    json["postal_code"] = "69001";
    json["city"] = "Lyon";
    json["province"] = "Rhône";
    json["country"] = "France";
    json["byte_photos"] = nullptr;
    json["image_name"] = nullptr;
    json["is_rdv"] = 1;
    json["is_default"] = row == 0 ? 1 : 0;
    // Rooms are numbered two per site, so site 3 holds rooms 6 and 7. A room's id_site comes from
    // its own number, not from the site around it. These nested rooms add 1,000 objects to the
    // bundle beyond the rows of its nine lists.
    json["lstLocals"] = { room(row * 2), room(row * 2 + 1) };
    return json;
}

// One row shape serves both statuses and types; only `resource` tells them apart. It is turned
// into a string, so it must not be null.
Json named(int row, const char* resource)
{
    Json json = lookupBase(row);
    json["alias"] = "code" + std::to_string(row);
    json["resource"] = resource;
    json["name_fr"] = "Libellé " + std::to_string(row);
    json["name_en"] = "Label " + std::to_string(row);
    json["name_es"] = "Etiqueta " + std::to_string(row);
    json["isnot_modifiable"] = 0;
    return json;
}

Json category(int row)
{
    Json json = lookupBase(row);
    json["name"] = "Catégorie " + std::to_string(row);
    json["alias"] = nullptr;
    json["id_parent"] = row % 7;
    json["resource"] = "form";
    json["description"] = "Formulaires d'évaluation";
    json["byte_photos"] = nullptr;
    json["image_name"] = nullptr;
    json["isnot_modifiable"] = 0;
    return json;
}

Json reminder(int row)
{
    Json json = Json::object();
    json["id"] = row;
    json["id_client"] = 2;
    // The two stamps differ in shape, one with a space and one with a T, and neither has the
    // milliseconds that isoStamp() writes.
    json["create_date"] = "2024-03-05 09:07:03";
    json["update_date"] = "2024-03-05T10:00:00";
    json["id_type"] = 3;
    json["id_site"] = 1;
    json["subject"] = "Rappeler le client";
    json["resource_concerned_type"] = "person";
    json["resource_name_concerned"] = "Dupont, Jean " + std::to_string(row);
    json["id_resource_concerned"] = 1000 + row;
    json["resource_linked_type"] = nullptr;
    json["resource_name_linked"] = nullptr;
    json["id_resource_linked"] = nullptr;
    json["displayalert"] = 1;
    json["sendemail"] = 0;
    json["email"] = nullptr;
    json["acknowledgereminder"] = row % 2;
    json["remindeveryday"] = 0;
    json["reminderdate"] = day(row);
    json["remindertime"] = "09:30";
    json["note"] = "Au sujet de la facture.";
    json["key"] = nullptr;
    json["value"] = nullptr;
    json["ordre"] = 0;
    json["is_sended"] = 0;
    json["sendemail_linked"] = 0;
    json["email_linked"] = nullptr;
    json["sms_concerned"] = nullptr;
    json["sms_linked"] = nullptr;
    json["sendsms_concerned"] = 0;
    json["sendsms_linked"] = 0;
    json["email_concerned_sent"] = 0;
    json["email_linked_sent"] = 0;
    json["sms_concerned_sent"] = 0;
    json["sms_linked_sent"] = 0;
    json["color"] = nullptr;
    json["is_deleted"] = 0;
    json["userid_create"] = 1;
    return json;
}

Json user(int row)
{
    Json json = lookupBase(row);
    json["create_date"] = isoStamp(row, 9);
    json["update_date"] = isoStamp(row, 10);
    json["userid_create"] = 1;
    json["id_contact"] = 1000 + row;
    json["key"] = "user" + std::to_string(row);
    json["value"] = "user" + std::to_string(row) + "@exemple.fr";
    json["active"] = 1;
    json["start_time"] = "07:00";
    json["end_time"] = "20:00";
    json["days"] = "Monday,Tuesday,Wednesday,Thursday,Friday";
    json["roles"] = { 1, 2 };
    return json;
}

Json product(int row)
{
    Json json = lookupBase(row);
    json["create_date"] = isoStamp(row, 9);
    json["update_date"] = isoStamp(row, 10);
    json["userid_create"] = 1;
    json["id_type"] = 3;
    json["id_categorie"] = 5;
    json["ref"] = "REF-" + std::to_string(row);
    json["name"] = "Séance " + std::to_string(row);
    json["description"] = "Séance individuelle de 60 minutes";
    json["status"] = "actif";
    // The decimal constants make both prices floating-point numbers in the JSON: row 7 costs 17.0
    // and sells at 67.5.
    json["price_unit_buy"] = 10.0 + row % 50;
    json["price_unit_sell"] = 60.5 + row % 50;
    json["warranty"] = 0;
    json["is_public"] = 1;
    return json;
}

Json form(int row)
{
    Json json = lookupBase(row);
    json["create_date"] = isoStamp(row, 9);
    json["update_date"] = isoStamp(row, 10);
    json["userid_create"] = 1;
    json["name"] = "Bilan " + std::to_string(row);
    json["description"] = "Bilan initial";
    // The quotes in this markup are escaped when the reply is serialised, so each parse has to
    // unescape them, unlike the plain strings elsewhere.
    json["html"] = "<html><body><form><input name=\"q1\"/><textarea name=\"q2\"></textarea>"
                   "</form></body></html>";
    json["date"] = "2024-03-05";
    json["id_form"] = 0;
    json["id_resource"] = 0;
    json["id_category"] = 5;
    json["resource"] = "";
    json["resource_name"] = "";
    json["lang"] = "fr";
    return json;
}

std::string bundleReply()
{
    Json data = Json::object();
    // Takes any callable that makes a row from its index. named() needs a second argument, so it
    // is passed through a lambda that fixes the resource.
    const auto fill = [&data](const char* key, const auto& row) {
        data[key] = Json::array();
        for (int n = 0; n < bundleRows; ++n)
            data[key].push_back(row(n));
    };
    fill("lstSites", site);
    fill("lstLocals", room);
    fill("lstStatus", [](int n) { return named(n, "rdv"); });
    fill("lstTypes", [](int n) { return named(n, "reminder"); });
    fill("lstCategories", category);
    fill("lstReminders", reminder);
    fill("lstUsers", user);
    fill("lstPublicProducts", product);
    fill("lstForms", form);
    Json company = lookupBase(1);
    company["name"] = "Cabinet Martin";
    data["company"] = { company };
    Json reply = Json::object();
    reply["type"] = "initialObjects";
    reply["success"] = true;
    reply["message"] = "";
    // `data` is moved, not copied, so fill() must not be called after this line: it still refers
    // to the emptied object.
    reply["data"] = std::move(data);
    return reply.dump();
}
} // namespace

int main(int argc, char* argv[])
{
    pinLocalTimeZone();
    QCoreApplication app(argc, argv);
    // The reply is built as an argument, before compare() runs, so its making is not timed. The
    // function parses the text anew at each call and returns a size read from the records, 2000 +
    // 5 here, so that the reading has a result that is used.
    BenchTiming::compare("agenda", agendaReply(), appointmentCount, [](const std::string& text) {
        const AgendaRdvsResponse reply = AgendaRdvsResponse::fromJson(Json::parse(text));
        return static_cast<std::size_t>(reply.lstRdv.size() + reply.lstDayTemplate.size());
    });
    // Counts 4,500 rows; the company and the rooms nested in sites are left out of that number.
    BenchTiming::compare("bundle", bundleReply(), 9 * bundleRows, [](const std::string& text) {
        const ReferenceData bundle = ReferenceData::fromApiResponse(Json::parse(text));
        return static_cast<std::size_t>(bundle.lstSites.size() + bundle.lstForms.size());
    });
    return 0;
}

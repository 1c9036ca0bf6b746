// Times the reading of a large list reply into records against the bare JSON parse of the same
// bytes: 10,000 contacts (two addresses, two communications, three extra-information rows each)
// and 10,000 products. Build in Release and run by hand.

#include "bench_timing.h"
#include "data/models/contact.h"
#include "data/models/item.h"
#include "utils/local_time_zone.h"

#include <QCoreApplication>

#include <cstdio>
#include <functional>
#include <string>

namespace {
// Both the number of rows written into each reply and the count handed to the comparison, so the
// two agree as long as both use this constant.
constexpr int rowCount = 10000;

// Spreads the dates over the year while keeping each one valid: the day stays within 1 to 28,
// which every month has. Row 100 at hour 9 gives month 1 + 4, day 1 + 16, minute 40 and second 700
// % 60 = 40, so "2024-05-17 09:40:40".
std::string stamp(int row, int hour)
{
    char text[32];
    std::snprintf(text, sizeof text, "2024-%02d-%02d %02d:%02d:%02d", 1 + row % 12, 1 + row % 28,
        hour, row % 60, (row * 7) % 60);
    return text;
}

// The id is separate from the row because nested rows need ids of their own while sharing the
// dates of their parent. Both stamps fall on the same day, the update eight hours after the
// creation.
Json baseKeys(int id, int row)
{
    Json json = Json::object();
    json["id"] = id;
    json["id_client"] = 2;
    json["is_deleted"] = 0;
    json["create_date"] = stamp(row, 9);
    json["update_date"] = stamp(row, 17);
    json["userid_create"] = 1;
    return json;
}

Json address(int row, int n)
{
    // Ten ids are set aside for each parent row, so n must stay below 10 for ids to be unique
    // within a list: row 12 with n = 1 gives 121. Communications and extra information use the
    // same formula, so ids repeat from one kind of list to another.
    Json json = baseKeys(row * 10 + n, row);
    json["id_type"] = 1;
    json["name_resource_associed"] = "Client " + std::to_string(row);
    json["street"] = std::to_string(n + 1) + " rue des Lilas";
    json["apartment"] = nullptr;
    json["floor"] = nullptr;
    // A single digit goes in the middle to keep five characters: row 37 gives "69070".
    json["postal_code"] = "690" + std::to_string(row % 10) + "0";
    json["city"] = "Lyon";
    json["province"] = "Rhône";
    json["country"] = "France";
    json["ordre"] = n;
    json["note"] = nullptr;
    json["key"] = nullptr;
    json["value"] = nullptr;
    json["color"] = "#336699";
    json["resource"] = "person";
    json["id_resource"] = row;
    return json;
}

Json communication(int row, int n)
{
    Json json = baseKeys(row * 10 + n, row);
    json["id_resource"] = row;
    json["resource"] = "person";
    json["id_user"] = 0;
    json["note"] = n == 0 ? "bureau" : "";
    json["key"] = n == 0 ? "phone" : "email";
    // 10 + row % 90 stays within 10 to 99, so the number always ends in two digits; row 95 ends in
    // 15.
    json["value"] = n == 0 ? "+33 4 78 00 " + std::to_string(10 + row % 90)
                           : "client" + std::to_string(row) + "@exemple.fr";
    json["priority"] = 0;
    json["ordre"] = n;
    json["resource_name"] = "Dupont, Jean " + std::to_string(row);
    json["isnot_modifiable"] = 0;
    return json;
}

Json extraInfo(int row, int n)
{
    Json json = baseKeys(row * 10 + n, row);
    json["id_resource"] = row;
    json["resource"] = "ex_person";
    json["description"] = n == 0 ? "Allergie" : n == 1 ? "Mutuelle" : "Remarque";
    // Three values per row, numbered without overlap across the whole reply: row 2 with n = 1
    // gives 7.
    json["value"] = "Valeur " + std::to_string(row * 3 + n);
    json["note"] = nullptr;
    // The first ten characters are the date alone, so the hour passed has no effect.
    json["date"] = stamp(row, 0).substr(0, 10);
    json["isnot_modifiable"] = 0;
    json["ordre"] = n;
    json["share"] = 1;
    json["resource_name"] = "Dupont, Jean " + std::to_string(row);
    return json;
}

Json contact(int row)
{
    Json json = baseKeys(row, row);
    json["id_type"] = 1;
    json["function"] = "Ingénieur";
    json["status"] = "Actif";
    json["chartno"] = "D-" + std::to_string(row);
    json["firstname"] = "Jean " + std::to_string(row);
    json["lastname"] = "Dupont";
    json["surname"] = nullptr;
    json["title"] = "M.";
    json["sex"] = row % 2 ? "male" : "female";
    json["note"] = "Client fidèle depuis 2015.";
    // A leap day, valid because 1980 is a leap year; another year may need another day.
    json["ddn"] = "1980-02-29";
    json["key"] = nullptr;
    json["value"] = nullptr;
    json["image_name"] = nullptr;
    json["ordre"] = 0;
    json["site"] = "Centre";
    json["id_site"] = 3;
    json["local"] = "Salle 1";
    json["id_local"] = 4;
    json["phone"] = "+33 4 78 00 00 00";
    json["email"] = "client" + std::to_string(row) + "@exemple.fr";
    json["street"] = "1 rue des Lilas";
    json["city"] = "Lyon";
    json["province"] = "Rhône";
    json["country"] = "France";
    json["postal_code"] = "69001";
    json["byte_photos"] = nullptr;
    // The braces make JSON arrays here because their elements are objects; a list made up only of
    // pairs starting with a string would become an object instead.
    json["lstExtraInfo"] = { extraInfo(row, 0), extraInfo(row, 1), extraInfo(row, 2) };
    json["lstCommunication"] = { communication(row, 0), communication(row, 1) };
    json["lstAddress"] = { address(row, 0), address(row, 1) };
    json["lstItemResource"] = Json::array();
    json["lstRelation"] = Json::array();
    json["lstContactCompany"] = Json::array();
    return json;
}

Json product(int row)
{
    Json json = baseKeys(row, row);
    // Null rather than the empty arrays a contact carries for its unused lists.
    json["lstExtraInfo"] = nullptr;
    json["lstCommunication"] = nullptr;
    json["lstAddress"] = nullptr;
    json["lstItemResource"] = nullptr;
    json["id_local"] = nullptr;
    json["id_compartment"] = nullptr;
    json["id_type"] = 3;
    json["id_contact"] = nullptr;
    json["id_categorie"] = 5;
    json["id_company"] = nullptr;
    json["id_site"] = 7;
    json["ref"] = "REF-" + std::to_string(row);
    json["name"] = "Séance " + std::to_string(row);
    json["description"] = "Séance individuelle de 60 minutes";
    json["key"] = nullptr;
    json["value"] = nullptr;
    json["note"] = nullptr;
    json["status"] = "actif";
    json["unit_type"] = "h";
    json["width"] = nullptr;
    json["height"] = nullptr;
    json["weight"] = nullptr;
    json["length"] = nullptr;
    json["color"] = "#336699";
    json["warranty"] = 0;
    json["warranty_unit"] = nullptr;
    // The decimal literals keep both prices floating-point in the JSON. They rise together, always
    // 50.5 apart: row 73 gives 33.0 and 83.5.
    json["price_unit_buy"] = 10.0 + row % 50;
    json["price_unit_sell"] = 60.5 + row % 50;
    json["coeff_marge"] = 1.5;
    json["ean13"] = "4006381333931";
    json["supply_method"] = nullptr;
    // Runs from 0 to 39, so it stays under the maximum of 50 and falls on both sides of the alert
    // level.
    json["quantity_current"] = row % 40;
    json["quantity_max"] = 50;
    json["quantity_alert"] = 5;
    json["account_expense"] = "601";
    json["account_recipe"] = "706";
    json["company_name"] = nullptr;
    json["byte_photos"] = nullptr;
    json["image_name"] = nullptr;
    json["isnot_modifiable"] = 0;
    json["is_public"] = row % 2;
    return json;
}

// A list reply as the server sends it: the envelope with the rows under "data".
std::string reply(const std::function<Json(int)>& row)
{
    Json rows = Json::array();
    for (int i = 0; i < rowCount; ++i)
        rows.push_back(row(i));
    Json envelope = Json::object();
    envelope["type"] = "list";
    envelope["success"] = true;
    envelope["message"] = "";
    // Moved to avoid copying the tree of 10,000 rows; `rows` is not read afterwards.
    envelope["data"] = std::move(rows);
    // Serialising requires valid UTF-8 and throws otherwise, so the accented literals above depend
    // on this source being saved as UTF-8.
    return envelope.dump();
}

// `Record` needs a static fromJson and a getFullname whose result has a size. The parse is inside
// the timed function, so its figure covers parsing and conversion together.
template<typename Record> void measure(const char* label, const std::string& bytes)
{
    BenchTiming::compare(label, bytes, rowCount, [](const std::string& text) {
        std::size_t sink = 0;
        const Json json = Json::parse(text);
        // `json` is const, so this lookup does not add a missing key: "data" must be present. Each
        // record is a temporary destroyed before the next one is read, and the summed name lengths
        // give the work a result that is used.
        for (const Json& row : json["data"])
            sink += Record::fromJson(row).getFullname().size();
        return sink;
    });
}
} // namespace

int main(int argc, char* argv[])
{
    pinLocalTimeZone();
    QCoreApplication app(argc, argv);
    // The reply is built in full before measure is entered, so generating it is not timed, and its
    // bytes are freed before the products are built.
    measure<Contact>("contacts", reply(contact));
    measure<Item>("products", reply(product));
    return 0;
}

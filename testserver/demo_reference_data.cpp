/*
 * Fills the server's row store with fixed rows for agenda, type, status, category and location
 * tables. Each row starts as a short list of its own fields; one helper adds the columns that the
 * tables share, and another builds the name, resource and colour columns of types and statuses on
 * top of it. Rows refer to one another by literal ids, so a changed id has to be changed in the
 * rows that point to it as well.
 */
#include "demo_reference_data.h"

#include "row_store.h"
#include "test_server.h"

#include <nlohmann/json.hpp>

namespace testserver {

namespace {
constexpr int demoReferenceTenant = 1;

// A 16 × 16 green picture, as the category editor stores one.
constexpr const char* demoCategoryPicture
    = "iVBORw0KGgoAAAANSUhEUgAAABAAAAAQCAIAAACQkWg2AAAB3ElEQVR42g3LEbeGMACA4fsDPwiCIBgEg2AQBIPBYDAY"
      "BEEwCILOeQeDwWAQ9LNujz9/P7qebqSb6Ga6hU7TWTpPt9EddCfdTZfpKt1D9/"
      "dj6BlGholhZlgYNINl8Awbw8FwMtwMmaEyPAxfED1iREyIGbEgNMIiPGJDHIgTcSMyoiIexBdkjxyRE3JGLkiNtEiP3J"
      "AH8kTeyIysyAf5BdWjRtSEmlELSqMsyqM21IE6UTcqoyrqQX1h7VlH1ol1Zl1YNatl9awb68F6st6smbWyPqxfMD1mxE"
      "yYGbNgNMZiPGbDHJgTc2MypmIezBdcjxtxE27GLTiNsziP23AH7sTduIyruAf3hdATRsJEmAkLQRMswRM2wkE4CTchEy"
      "rhIXxh79lH9ol9Zl/YNbtl9+wb+8F+st/"
      "smb2yP+xfiD1xJE7EmbgQNdESPXEjHsSTeBMzsRIf4heunmvkmrhmroVLc1kuz7VxHVwn182VuSrXw/"
      "WF1JNG0kSaSQtJkyzJkzbSQTpJNymTKukhfaH0lJEyUWbKQtEUS/"
      "GUjXJQTspNyZRKeShfaD1tpE20mbbQNM3SPG2jHbSTdtMyrdIe2hfennfknXhn3oVX81pez7vxHrwn782beSvvw/"
      "sPNYDDEBuqRasAAAAASUVORK5CYII=";

// Takes the fields by value, so it completes its own copy and hands that back. The id, tenant,
// dates and creator given here replace any that the caller put in; the deletion mark is the one
// shared column a caller can set beforehand.
Json demoReferenceRow(int id, int tenant, Json fields)
{
    fields["id"] = id;
    fields["id_client"] = tenant;
    // A row that brings its own mark keeps it: day 21 passes 1 and stays deleted, day 20 passes
    // none and gets 0.
    if (!fields.contains("is_deleted"))
        fields["is_deleted"] = 0;
    // A fixed time rather than the clock's, so these rows hold the same dates on every run.
    fields["create_date"] = "2025-01-06 08:00:00";
    fields["update_date"] = "2025-01-06 08:00:00";
    fields["userid_create"] = 1;
    return fields;
}

// Has no parameter for the deletion mark, so its rows come back with 0 and a caller that wants a
// deleted one changes the result.
Json demoNamedRow(int id, int tenant, const char* resource, const char* fr, const char* en,
    const char* es, const char* color)
{
    return demoReferenceRow(id, tenant,
        { { "alias", "" }, { "resource", resource }, { "name_fr", fr }, { "name_en", en },
            { "name_es", es }, { "color", color } });
}
} // namespace

// Ids are reused from table to table (20 is a day, a period type, a type, a status, a category and
// a room), so a row is identified by its table and id together.
void seedDemoReferenceData(TestServer& server)
{
    RowStore& store = server.store();
    const int own = demoReferenceTenant;
    store.insert("agenda.day",
        demoReferenceRow(20, own,
            { { "id_scale_day", 1 }, { "id_contact", 0 }, { "name", "Demi-journée" },
                { "color", "#4CAF50" }, { "key", "08:00" }, { "value", "12:00" }, { "note", "" },
                { "flag", 0 }, { "period_time", 30 }, { "is_default", 0 } }));
    store.insert("agenda.day",
        demoReferenceRow(21, own,
            { { "id_scale_day", 1 }, { "id_contact", 0 }, { "name", "Soirée" },
                { "color", "#673AB7" }, { "key", "17:00" }, { "value", "21:00" }, { "note", "" },
                { "flag", 0 }, { "period_time", 20 }, { "is_default", 0 }, { "is_deleted", 1 } }));
    store.insert("agenda.type_periode",
        demoReferenceRow(20, own,
            { { "name", "Réunion d'équipe" }, { "note", "Chaque lundi matin" },
                { "color", "#2196F3" }, { "disable_rdv", 1 }, { "key", "" }, { "value", "" },
                { "is_default", 0 }, { "is_public", 0 } }));
    store.insert("agenda.type_periode",
        demoReferenceRow(21, own,
            { { "name", "Consultations" }, { "note", "" }, { "color", "#4CAF50" },
                { "disable_rdv", 0 }, { "key", "" }, { "value", "" }, { "is_default", 0 },
                { "is_public", 1 } }));

    store.insert(
        "public.type", demoNamedRow(20, 0, "person", "Partenaire", "Partner", "Socio", "#607D8B"));
    store.insert("public.type",
        demoNamedRow(21, 0, "company", "Fournisseur", "Supplier", "Proveedor", "#795548"));
    Json former
        = demoNamedRow(22, own, "person", "Ancien client", "Former client", "Antiguo", "#9E9E9E");
    // Replaces the 0 that the helper wrote, so it has to come before the row is moved into the
    // store.
    former["is_deleted"] = 1;
    store.insert("public.type", std::move(former));
    store.insert("public.status",
        demoNamedRow(20, 0, "person", "Archivé", "Archived", "Archivado", "#9E9E9E"));
    store.insert("public.status",
        demoNamedRow(21, own, "person", "Inactif", "Inactive", "Inactivo", "#FF9800"));

    store.insert("public.category",
        demoReferenceRow(20, own,
            { { "name", "Soins" }, { "alias", "care" }, { "resource", "person" },
                { "description", "Suivis de soins" }, { "id_parent", 0 },
                { "color", "#009688" } }));
    // Its parent is category 20 above, whose own parent of 0 matches no row here, which makes a
    // tree of two levels.
    store.insert("public.category",
        demoReferenceRow(21, own,
            { { "name", "Kinésithérapie" }, { "alias", "physio" }, { "resource", "person" },
                { "description", "" }, { "id_parent", 20 }, { "color", "#4CAF50" },
                { "byte_photos", demoCategoryPicture } }));
    store.insert("public.category",
        demoReferenceRow(22, 0,
            { { "name", "Général" }, { "alias", "general" }, { "resource", "person" },
                { "description", "" }, { "id_parent", 0 }, { "color", "#607D8B" } }));

    store.insert("location.site",
        demoReferenceRow(2, own,
            { { "name", "Annexe Villeurbanne" }, { "color", "#FF9800" }, { "id_type", 5 },
                { "phone", "04 72 00 00 00" }, { "street", "5 cours Émile Zola" },
                { "postal_code", "69100" }, { "city", "Villeurbanne" }, { "country", "France" },
                { "is_rdv", 1 }, { "is_default", 0 } }));
    // The room's id_site has to stay equal to the id of the site inserted just above.
    store.insert("location.local",
        demoReferenceRow(20, own,
            { { "name", "Bureau annexe" }, { "color", "#FF5722" }, { "id_site", 2 },
                { "id_type", 4 }, { "max_quantity", 2 }, { "alert_quantity", 0 },
                { "is_rdv", 1 } }));
}

} // namespace testserver

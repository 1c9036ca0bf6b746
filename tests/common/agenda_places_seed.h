#pragma once

#include "row_store.h"

#include <nlohmann/json.hpp>

// What an agenda needs to show a day on `tenant`: the site "Cabinet" with its room "Salle A", the
// appointment status "À confirmer" and the default day type "Journée" (08:00 to 18:00, slots of
// 20 minutes). Header-only: only the suites that link the test server include it.
inline void seedAgendaPlaces(testserver::RowStore& store, int tenant)
{
    store.insert("location.site",
        { { "id", 1 }, { "id_client", tenant }, { "is_deleted", 0 }, { "name", "Cabinet" },
            { "is_rdv", 1 }, { "is_default", 1 } });
    store.insert("location.local",
        { { "id", 1 }, { "id_client", tenant }, { "is_deleted", 0 }, { "name", "Salle A" },
            { "id_site", 1 }, { "is_rdv", 1 } });
    store.insert("public.status",
        { { "id", 2 }, { "id_client", tenant }, { "is_deleted", 0 }, { "name_fr", "À confirmer" },
            { "resource", "rdv" }, { "alias", "unconfirmed" } });
    store.insert("agenda.day",
        { { "id", 1 }, { "id_client", tenant }, { "is_deleted", 0 }, { "name", "Journée" },
            { "key", "08:00" }, { "value", "18:00" }, { "period_time", 20 }, { "is_default", 1 } });
}

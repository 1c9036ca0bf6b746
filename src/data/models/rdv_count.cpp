/*
 * Reads one day's appointment count, failing the whole row on a bad value.
 */
#include "data/models/rdv_count.h"

#include "data/models/json_readers.h"

RdvCount RdvCount::fromJson(const Json& json)
{
    RdvCount count;
    // Called only for its throw: an absent or null date stops here, before the dereference below.
    JsonRead::strictText(json, "date_rdv");
    count.dateRdv = *JsonRead::strictDate(json, "date_rdv");
    count.nbRdv = JsonRead::strictInt(json, "nb_rdv");
    return count;
}

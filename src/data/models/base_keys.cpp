/*
 * Fills the base members shared by small records, writing straight into the record passed in.
 */
#include "data/models/base_keys.h"

#include "data/models/json_readers.h"
#include "data/models/mother_object.h"

namespace BaseKeys {

// A wrong type throws midway and leaves the earlier members set, so the record should then be
// dropped.
void readTyped(const Json& json, MotherObject& record)
{
    record.id = JsonRead::optionalInt(json, "id");
    record.idClient = JsonRead::intOr(json, "id_client", 0);
    record.isDeleted = JsonRead::intOr(json, "is_deleted", 0);
    record.createDate = JsonRead::lenientDate(json, "create_date");
    record.updateDate = JsonRead::lenientDate(json, "update_date");
    record.useridCreate = JsonRead::optionalInt(json, "userid_create");
}

} // namespace BaseKeys

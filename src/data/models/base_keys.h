#pragma once

#include "data/models/json.h"

class MotherObject;

// Reading of the six base keys shared by the small linked records (addresses, communications,
// extra information, relations, company links).
namespace BaseKeys {
// "id" and "userid_create": integer, absent or null gives none; "id_client" and "is_deleted":
// integer, absent or null gives 0; "create_date" and "update_date" read by PureHelper::parseDate,
// never failing. A value of another type fails the read.
void readTyped(const Json& json, MotherObject& record);
} // namespace BaseKeys

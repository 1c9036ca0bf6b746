#pragma once

#include "data/models/json.h"

#include <QString>

class MotherObject;
class ReferenceData;

// The values that a new form page starts from, taken from the record of the tab, the tenant's
// company and the default site (a field whose name is a member gets its value).
namespace FormDefaults {

// The defaults object, members in their fixed order: the day ("today" as `today`), the record's
// members by kind (contact, company or product), its full name, then the tenant's company and the
// default site when `reference` holds them. A field the record does not have is null.
Json build(const MotherObject& record, const ReferenceData* reference, const QString& today);

// The Base64 text of the tenant company's picture; empty when there is none.
QString logo(const ReferenceData* reference);

} // namespace FormDefaults

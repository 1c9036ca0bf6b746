/*
 * Reads the version record from JSON, one typed read per key into a local object, so a throw
 * leaves the caller with no partly filled record. Writing yields no data, and the display name
 * comes from the name field alone.
 */
#include "data/models/software_version.h"

#include "data/models/json_readers.h"

SoftwareVersion SoftwareVersion::fromJson(const Json& json)
{
    using namespace JsonRead;
    SoftwareVersion v;
    v.id = optionalInt(json, "id");
    v.idClient = intOr(json, "id_client", 0);
    v.version = optionalText(json, "version");
    v.name = optionalText(json, "name");
    // Checked for their type, not kept.
    optionalText(json, "shortname");
    optionalText(json, "start_date");
    optionalText(json, "end_date");
    v.note = optionalText(json, "note");
    v.key = optionalText(json, "key");
    v.value = optionalText(json, "value");
    v.isDeleted = intOr(json, "is_deleted", 0);
    v.createDate = lenientDate(json, "create_date");
    v.updateDate = lenientDate(json, "update_date");
    v.useridCreate = optionalInt(json, "userid_create");
    return v;
}

Json SoftwareVersion::toJson() const
{
    // Still an object, not null, so code that treats the result as a JSON object keeps working.
    return Json::object();
}

QString SoftwareVersion::getFullname() const
{
    // An absent name and an empty one look the same to the caller.
    return name.value_or(QString());
}

QString SoftwareVersion::className() const
{
    return QStringLiteral("SoftwareVersion");
}

/*
 * Converts a period type to and from JSON and answers some of its fields by name. Reading sets the
 * inherited fields directly, one by one, while writing delegates them to a shared helper and adds
 * only this class's own keys. A key added to one direction therefore needs its counterpart in the
 * other.
 */
#include "data/models/type_period.h"

#include "data/models/json_readers.h"

using namespace JsonRead;

TypePeriod TypePeriod::fromJson(const Json& json)
{
    TypePeriod type;
    // Fractions are dropped rather than refused: 2.9 reads as 2, and a flag sent as 0.9 reads as
    // 0.
    type.id = truncatedInt(json, "id");
    type.idClient = requiredTruncatedInt(json, "id_client");
    type.isDeleted = truncatedInt(json, "is_deleted");
    type.name = strictText(json, "name");
    // From here an absent text and an empty one are the same, as these fields are not optional;
    // the name above has no such default.
    type.note = textOr(json, "note", {});
    type.color = textOr(json, "color", {});
    type.key = textOr(json, "key", {});
    type.value = textOr(json, "value", {});
    type.disableRdv = truncatedInt(json, "disable_rdv");
    type.isDefault = truncatedInt(json, "is_default");
    type.isPublic = truncatedInt(json, "is_public");
    type.createDate = strictDate(json, "create_date");
    type.updateDate = strictDate(json, "update_date");
    type.useridCreate = truncatedInt(json, "userid_create");
    return type;
}

Json TypePeriod::toJson() const
{
    using JsonWrite::orNull;
    using JsonWrite::text;
    Json json = Json::object();
    writeIsoBaseKeys(json);
    json["name"] = text(name);
    json["note"] = text(note);
    json["color"] = text(color);
    // The three flags stay optional, so one that was absent when read goes out as null and not as
    // 0.
    json["disable_rdv"] = orNull(disableRdv);
    json["key"] = text(key);
    json["value"] = text(value);
    json["is_default"] = orNull(isDefault);
    json["is_public"] = orNull(isPublic);
    return json;
}

QVariant TypePeriod::member(const QString& memberName) const
{
    if (memberName == QLatin1String("color"))
        return color;
    if (memberName == QLatin1String("isDefault"))
        return optionalVariant(isDefault);
    if (memberName == QLatin1String("key"))
        return key;
    if (memberName == QLatin1String("name"))
        return name;
    if (memberName == QLatin1String("note"))
        return note;
    if (memberName == QLatin1String("value"))
        return value;
    // Names without a branch above, among them "disableRdv" and "isPublic", are left to the base
    // class.
    return MotherObject::member(memberName);
}

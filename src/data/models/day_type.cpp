/*
 * Reads and writes a day type, filling gaps with defaults while reading. Because of these defaults
 * the optional members are present after a read, and they can be absent only in objects built or
 * changed in code. Writing puts the base keys into an empty object and then adds the own ones.
 */
#include "data/models/day_type.h"

#include "data/models/json_readers.h"

using namespace JsonRead;

DayType DayType::fromJson(const Json& json)
{
    DayType dayType;
    dayType.id = intOr(json, "id", 0);
    dayType.idClient = intOr(json, "id_client", 0);
    dayType.isDeleted = intOr(json, "is_deleted", 0);
    dayType.createDate = strictDateOrEmpty(json, "create_date");
    dayType.updateDate = strictDateOrEmpty(json, "update_date");
    dayType.useridCreate = intOr(json, "userid_create", 0);
    dayType.idScaleDay = intOr(json, "id_scale_day", 0);
    // Reading gives 0 for no professional, while an object made in code may have the member
    // absent. Code asking whether one is assigned has to treat both as none.
    dayType.idContact = intOr(json, "id_contact", 0);
    dayType.name = textOr(json, "name", {});
    dayType.color = textOr(json, "color", {});
    dayType.key = textOr(json, "key", {});
    dayType.value = textOr(json, "value", {});
    dayType.note = textOr(json, "note", {});
    dayType.flag = intOr(json, "flag", 0);
    // The one integer whose fallback is not 0: JSON with just a name gives slots of 30 minutes,
    // with flag and isDefault at 0.
    dayType.periodTime = intOr(json, "period_time", 30);
    dayType.isDefault = intOr(json, "is_default", 0);
    return dayType;
}

Json DayType::toJson() const
{
    using JsonWrite::orNull;
    using JsonWrite::text;
    Json json = Json::object();
    // Adds the base keys to the object it is given, with dates as ISO-8601, so they need no lines
    // of their own here.
    writeIsoBaseKeys(json);
    json["id_scale_day"] = idScaleDay;
    json["id_contact"] = orNull(idContact);
    json["name"] = text(name);
    json["color"] = text(color);
    json["key"] = text(key);
    json["value"] = text(value);
    json["note"] = orNull(note);
    json["flag"] = orNull(flag);
    json["period_time"] = orNull(periodTime);
    json["is_default"] = isDefault;
    return json;
}

// The parameter is not called name because that would hide the member returned below.
QVariant DayType::member(const QString& memberName) const
{
    if (memberName == QLatin1String("color"))
        return color;
    if (memberName == QLatin1String("isDefault"))
        return isDefault;
    if (memberName == QLatin1String("name"))
        return name;
    if (memberName == QLatin1String("note"))
        return optionalVariant(note);
    return MotherObject::member(memberName);
}

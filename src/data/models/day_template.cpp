/*
 * Reads one agenda day together with its day type, appointments and periods, and writes only the
 * day's own keys. The nested parts differ in how they fail: a bad day type makes the whole day
 * fail, while a bad list entry is left out. Since idDay is written but dayType is not, a day
 * rebuilt from its own JSON keeps the id and has an empty full name.
 */
#include "data/models/day_template.h"

#include "data/models/json_readers.h"

using namespace JsonRead;

DayTemplate DayTemplate::fromJson(const Json& json)
{
    DayTemplate day;
    day.id = intOr(json, "id", 0);
    day.idClient = intOr(json, "id_client", 0);
    day.idContact = intOr(json, "id_contact", 0);
    day.isDeleted = intOr(json, "is_deleted", 0);
    day.createDate = strictDateOrEmpty(json, "create_date");
    day.updateDate = strictDateOrEmpty(json, "update_date");
    day.useridCreate = intOr(json, "userid_create", 0);
    day.idDay = intOr(json, "id_day", 0);
    day.day = textOr(json, "day", {});
    day.author = textOr(json, "author", {});
    day.dayMessage = textOr(json, "day_message", {});
    day.color = textOr(json, "color", {});
    day.key = textOr(json, "key", {});
    day.value = textOr(json, "value", {});
    // The pointer is tested before it is used, since it is null when the key is absent. An absent
    // key and a JSON null both leave dayType unset; a text or a number throws. Errors from
    // DayType::fromJson are not caught here either.
    if (const Json* dayType = find(json, "dayType"); dayType && !dayType->is_null()) {
        if (!dayType->is_object())
            throw JsonTypeError("\"dayType\" is not an object");
        day.dayType = DayType::fromJson(*dayType);
    }
    // With no list in the JSON, the day gets an empty one, so callers can iterate without a
    // presence check.
    day.lstRdv = recordList<Rdv>(json, "lstRdv", &Rdv::fromJson).value_or(QList<Rdv>());
    day.lstPeriod
        = recordList<Period>(json, "lstPeriod", &Period::fromJson).value_or(QList<Period>());
    return day;
}

Json DayTemplate::toJson() const
{
    using JsonWrite::orNull;
    using JsonWrite::text;
    // Starts from an empty object instead of the base writer's, so exactly the keys assigned below
    // are written.
    Json json = Json::object();
    json["id"] = orNull(id);
    json["id_client"] = idClient;
    json["id_contact"] = idContact;
    json["is_deleted"] = orNull(isDeleted);
    json["create_date"] = JsonWrite::isoDateOrNull(createDate);
    json["update_date"] = JsonWrite::isoDateOrNull(updateDate);
    json["userid_create"] = orNull(useridCreate);
    json["id_day"] = idDay;
    json["day"] = text(day);
    json["author"] = text(author);
    json["day_message"] = text(dayMessage);
    json["color"] = text(color);
    json["key"] = text(key);
    json["value"] = text(value);
    return json;
}

QVariant DayTemplate::member(const QString& name) const
{
    // The colour is the day's own and is found even when no day type was read.
    if (name == QLatin1String("color"))
        return color;
    return MotherObject::member(name);
}

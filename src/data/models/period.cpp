/*
 * Converts a period between its JSON row and its fields, and exposes a few of them by name.
 * fromJson fills a local object through readers that throw on a bad value, so a caller gets a
 * complete period or none. toJson mirrors it key for key, which means a new field has to be added
 * to both to survive a round trip.
 */
#include "data/models/period.h"

#include "data/models/json_readers.h"

using namespace JsonRead;

Period Period::fromJson(const Json& json)
{
    Period period;
    period.id = truncatedInt(json, "id");
    period.idClient = requiredTruncatedInt(json, "id_client");
    // An absent flag reads as 0, so a period that was read always holds a value here and writes a
    // number back.
    period.isDeleted = truncatedInt(json, "is_deleted").value_or(0);
    period.createDate = strictDate(json, "create_date");
    period.updateDate = strictDate(json, "update_date");
    period.useridCreate = truncatedInt(json, "userid_create");
    period.idTypePeriode = requiredTruncatedInt(json, "id_type_periode");
    period.startTime = strictText(json, "start_time");
    period.endTime = strictText(json, "end_time");
    // Cut toward zero like the other numbers: 45.9 is read as 45.
    period.duration = requiredTruncatedInt(json, "duration");
    // The field and its key differ in name; toJson writes the field back under "key" as well.
    period.name = strictText(json, "key");
    period.note = optionalText(json, "note");
    period.color = strictText(json, "color");
    period.value = optionalText(json, "value");
    period.idDay = truncatedInt(json, "id_day");
    period.date = strictText(json, "date");
    period.idTemplate = requiredTruncatedInt(json, "id_template");
    period.idList = requiredTruncatedInt(json, "id_list");
    period.idUser = requiredTruncatedInt(json, "id_user");
    period.profName = strictText(json, "prof_name");
    period.isPublic = requiredTruncatedInt(json, "is_public");
    return period;
}

Json Period::toJson() const
{
    using JsonWrite::orNull;
    using JsonWrite::text;
    Json json = Json::object();
    // The base keys go in first, so they lead the object and the period's own keys follow.
    writeIsoBaseKeys(json);
    json["id_type_periode"] = idTypePeriode;
    json["start_time"] = text(startTime);
    json["end_time"] = text(endTime);
    json["duration"] = duration;
    json["note"] = orNull(note);
    json["color"] = text(color);
    json["key"] = text(name);
    json["value"] = orNull(value);
    json["id_day"] = orNull(idDay);
    json["date"] = text(date);
    json["id_template"] = idTemplate;
    json["id_list"] = idList;
    json["id_user"] = idUser;
    json["prof_name"] = text(profName);
    json["is_public"] = isPublic;
    return json;
}

QVariant Period::member(const QString& memberName) const
{
    if (memberName == QLatin1String("color"))
        return color;
    if (memberName == QLatin1String("date"))
        return date;
    if (memberName == QLatin1String("name"))
        return name;
    if (memberName == QLatin1String("note"))
        return optionalVariant(note);
    // "getFullname" also ends here, and comes back to the period's name through the virtual call.
    return MotherObject::member(memberName);
}

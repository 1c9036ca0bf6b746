/*
 * Converts extra information to and from JSON, and makes edited copies of it. BaseKeys::readTyped
 * reads the base columns and MotherObject writes them, so only the own columns are listed here,
 * once in fromJson and once in toJson. copyWith leaves the original untouched and returns the
 * edited record.
 */
#include "data/models/extra_info.h"

#include "data/models/base_keys.h"
#include "data/models/copy_rules.h"
#include "data/models/json_readers.h"
#include "data/models/pure_helper.h"

using namespace JsonRead;
using JsonWrite::orNull;

ExtraInfo ExtraInfo::fromJson(const Json& json)
{
    ExtraInfo info;
    BaseKeys::readTyped(json, info);
    info.idResource = optionalInt(json, "id_resource");
    info.resource = optionalText(json, "resource");
    info.description = optionalText(json, "description");
    info.value = optionalText(json, "value");
    info.note = optionalText(json, "note");
    info.date = lenientDate(json, "date");
    info.isnotModifiable = optionalInt(json, "isnot_modifiable");
    info.ordre = optionalInt(json, "ordre");
    info.share = optionalInt(json, "share");
    info.resourceName = optionalText(json, "resource_name");
    return info;
}

Json ExtraInfo::toJson() const
{
    Json json = MotherObject::toJson();
    json["id_resource"] = orNull(idResource);
    json["resource"] = orNull(resource);
    json["description"] = orNull(description);
    json["value"] = orNull(value);
    json["note"] = orNull(note);
    // An absent date is written as null and never reaches the formatter.
    json["date"] = date ? JsonWrite::text(PureHelper::getStringFromDatetime(date)) : Json(nullptr);
    json["isnot_modifiable"] = orNull(isnotModifiable);
    json["ordre"] = orNull(ordre);
    json["share"] = orNull(share);
    json["resource_name"] = orNull(resourceName);
    return json;
}

// Starts from a full copy, so members that Changes does not offer, such as ordre, share and
// resourceName, carry over. An empty change means "keep", which is why a member cannot be reset to
// absent this way.
ExtraInfo ExtraInfo::copyWith(const Changes& changes) const
{
    ExtraInfo copy = *this;
    replaceWhenGiven(copy.date, changes.date);
    replaceWhenGiven(copy.description, changes.description);
    // Tests whether a value was given, not what it is: a given 0 replaces the old id.
    if (changes.idClient)
        copy.idClient = *changes.idClient;
    replaceWhenGiven(copy.idResource, changes.idResource);
    replaceWhenGiven(copy.isDeleted, changes.isDeleted);
    replaceWhenGiven(copy.note, changes.note);
    replaceWhenGiven(copy.resource, changes.resource);
    replaceWhenGiven(copy.updateDate, changes.updateDate);
    replaceWhenGiven(copy.value, changes.value);
    return copy;
}

QString ExtraInfo::getFullname() const
{
    // The value is used only when the description is absent; an empty description is returned as
    // it is.
    return description.value_or(value.value_or(QString()));
}

QVariant ExtraInfo::member(const QString& name) const
{
    if (name == QLatin1String("date"))
        return optionalVariant(date);
    if (name == QLatin1String("description"))
        return optionalVariant(description);
    if (name == QLatin1String("note"))
        return optionalVariant(note);
    if (name == QLatin1String("resource"))
        return optionalVariant(resource);
    if (name == QLatin1String("value"))
        return optionalVariant(value);
    // Own members without a branch above, such as ordre or share, also go to the base lookup.
    return MotherObject::member(name);
}

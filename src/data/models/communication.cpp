/*
 * Reads a communication from JSON, writes it back, derives edited copies and answers lookups by
 * member name. Reading fills a new object, the base keys first and then the own ones; writing
 * starts from the base writer's object and adds the same own keys, so each own value keeps one key
 * name in both directions. No method here changes the object it is called on.
 */
#include "data/models/communication.h"

#include "data/models/base_keys.h"
#include "data/models/copy_rules.h"
#include "data/models/json_readers.h"

using namespace JsonRead;
using JsonWrite::orNull;

Communication Communication::fromJson(const Json& json)
{
    Communication communication;
    BaseKeys::readTyped(json, communication);
    communication.idResource = optionalInt(json, "id_resource");
    communication.resource = optionalText(json, "resource");
    communication.idUser = optionalInt(json, "id_user");
    communication.note = optionalText(json, "note");
    communication.key = optionalText(json, "key");
    communication.value = optionalText(json, "value");
    communication.priority = optionalInt(json, "priority");
    communication.ordre = optionalInt(json, "ordre");
    communication.resourceName = optionalText(json, "resource_name");
    communication.isnotModifiable = optionalInt(json, "isnot_modifiable");
    return communication;
}

Json Communication::toJson() const
{
    Json json = MotherObject::toJson();
    json["id_resource"] = orNull(idResource);
    json["resource"] = orNull(resource);
    json["id_user"] = orNull(idUser);
    json["note"] = orNull(note);
    json["key"] = orNull(key);
    json["value"] = orNull(value);
    json["priority"] = orNull(priority);
    json["ordre"] = orNull(ordre);
    json["resource_name"] = orNull(resourceName);
    json["isnot_modifiable"] = orNull(isnotModifiable);
    return json;
}

Communication Communication::copyWith(const Changes& changes) const
{
    // Everything that Changes has no field for, such as resource, idUser and priority, comes
    // through this copy.
    Communication copy = *this;
    replaceWhenGiven(copy.key, changes.key);
    // Assigned without a test, so a caller that wants to keep the note, the value or the update
    // date must pass the current one. With key "phone" and note "home", giving only a new value
    // keeps the key but leaves both note and updateDate absent.
    copy.note = changes.note;
    copy.value = changes.value;
    copy.updateDate = changes.updateDate;
    replaceWhenGiven(copy.resourceName, changes.resourceName);
    return copy;
}

QString Communication::getFullname() const
{
    return value.value_or(QString());
}

// Names are the C++ spellings and are compared case-sensitively. Members not tested here, such as
// priority or resourceName, go on to the base lookup.
QVariant Communication::member(const QString& name) const
{
    if (name == QLatin1String("key"))
        return optionalVariant(key);
    if (name == QLatin1String("note"))
        return optionalVariant(note);
    if (name == QLatin1String("resource"))
        return optionalVariant(resource);
    if (name == QLatin1String("value"))
        return optionalVariant(value);
    return MotherObject::member(name);
}

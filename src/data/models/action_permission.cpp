/*
 * Converts a catalogue entry from and to JSON: shared helpers handle the common keys, and the two
 * keys of its own are added here.
 */
#include "data/models/action_permission.h"

#include "data/models/base_keys.h"
#include "data/models/json_readers.h"

ActionPermission ActionPermission::fromJson(const Json& json)
{
    ActionPermission permission;
    BaseKeys::readTyped(json, permission);
    permission.action = JsonRead::optionalText(json, "action");
    permission.description = JsonRead::optionalText(json, "description");
    return permission;
}

Json ActionPermission::toJson() const
{
    Json json = MotherObject::toJson();
    json["action"] = JsonWrite::orNull(action);
    json["description"] = JsonWrite::orNull(description);
    return json;
}

// Only "description" is answered here; other names, "action" included, are left to the base class.
QVariant ActionPermission::member(const QString& name) const
{
    if (name == QLatin1String("description"))
        return optionalVariant(description);
    return MotherObject::member(name);
}

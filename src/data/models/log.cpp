/*
 * Converts a Log from and to JSON and gives some of its fields out by name. Reading and writing
 * use the same keys, but absent values do not all survive a round trip, because some are written
 * as a default.
 */
#include "data/models/log.h"

#include "data/models/json_readers.h"
#include "data/models/pure_helper.h"

using namespace JsonRead;

Log Log::fromJson(const Json& json)
{
    Log log;
    // The one required key: without an integer here the whole read throws. The other integers and
    // texts may be absent or null but throw on another type, while the dates go through the reader
    // that does not fail.
    log.idClient = strictInt(json, "id_client");
    log.id = optionalInt(json, "id");
    log.idUser = optionalInt(json, "id_user");
    log.idResource = optionalInt(json, "id_resource");
    log.useridCreate = optionalInt(json, "userid_create");
    log.isDeleted = intOr(json, "is_deleted", 0);
    log.action = optionalText(json, "action");
    log.resource = optionalText(json, "resource");
    log.key = optionalText(json, "key");
    log.value = optionalText(json, "value");
    log.data = optionalText(json, "data");
    log.ip = optionalText(json, "ip");
    log.userName = optionalText(json, "user_name");
    log.resourceName = optionalText(json, "resource_name");
    log.createDate = lenientDate(json, "create_date");
    log.updateDate = lenientDate(json, "update_date");
    return log;
}

Json Log::toJson() const
{
    using JsonWrite::orNull;
    Json json = Json::object();
    // An absent id is written as 0 and therefore reads back as 0, not as absent.
    json["id"] = id.value_or(0);
    json["id_client"] = idClient;
    json["id_user"] = orNull(idUser);
    json["action"] = orNull(action);
    json["resource"] = orNull(resource);
    json["key"] = orNull(key);
    json["value"] = orNull(value);
    json["data"] = orNull(data);
    json["ip"] = orNull(ip);
    // Dates go out as texts made by PureHelper, not through isoDateOrNull, so these two keys never
    // hold null.
    json["create_date"] = JsonWrite::text(PureHelper::getStringFromDatetimeWithtime(createDate));
    json["update_date"] = JsonWrite::text(PureHelper::getStringFromDatetimeWithtime(updateDate));
    json["userid_create"] = orNull(useridCreate);
    json["user_name"] = orNull(userName);
    json["id_resource"] = orNull(idResource);
    json["resource_name"] = orNull(resourceName);
    json["is_deleted"] = orNull(isDeleted);
    return json;
}

QVariant Log::member(const QString& memberName) const
{
    if (memberName == QLatin1String("key"))
        return optionalVariant(key);
    if (memberName == QLatin1String("resource"))
        return optionalVariant(resource);
    if (memberName == QLatin1String("value"))
        return optionalVariant(value);
    return MotherObject::member(memberName);
}

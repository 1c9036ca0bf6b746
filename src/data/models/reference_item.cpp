/*
 * Reads and writes the keys that the lookup kinds share, and finds a member by its name. readBase
 * does not touch `name`, so a kind that has one must set it itself.
 */
#include "data/models/reference_item.h"

#include "data/models/json_readers.h"

using namespace JsonRead;

void ReferenceItem::readBase(const Json& json, ReferenceItem& item)
{
    item.id = intFromText(json, "id").value_or(0);
    item.idClient = intFromText(json, "id_client").value_or(0);
    // Stays none when absent, unlike the two ids above, so toJson writes it back as null.
    item.isDeleted = intFromText(json, "is_deleted");
    item.color = optionalText(json, "color");
}

Json ReferenceItem::toJson() const
{
    Json json = Json::object();
    json["id"] = JsonWrite::orNull(id);
    json["id_client"] = idClient;
    json["name"] = JsonWrite::orNull(name);
    json["color"] = JsonWrite::orNull(color);
    json["is_deleted"] = JsonWrite::orNull(isDeleted);
    return json;
}

QVariant ReferenceItem::member(const QString& memberName) const
{
    if (memberName == QLatin1String("name"))
        return optionalVariant(name);
    if (memberName == QLatin1String("color"))
        return optionalVariant(color);
    return MotherObject::member(memberName);
}

/*
 * Writes and reads the four child lists that entities share, on top of the base record.
 */
#include "data/models/entity.h"

#include "data/models/json_readers.h"

Json Entity::toJson() const
{
    Json json = MotherObject::toJson();
    if (lstExtraInfo)
        json["lstExtraInfo"] = JsonWrite::array(*lstExtraInfo);
    if (lstCommunication)
        json["lstCommunication"] = JsonWrite::array(*lstCommunication);
    if (lstAddress)
        json["lstAddress"] = JsonWrite::array(*lstAddress);
    if (lstItemResource)
        json["lstItemResource"] = JsonWrite::array(*lstItemResource);
    return json;
}

// Nothing here calls it: a derived reader must, or its lists stay absent and toJson leaves their
// keys out. Every list is assigned anew, so a second call replaces the first.
void Entity::readChildLists(const Json& json)
{
    using JsonRead::recordList;
    lstExtraInfo = recordList<ExtraInfo>(json, "lstExtraInfo", &ExtraInfo::fromJson);
    lstCommunication
        = recordList<Communication>(json, "lstCommunication", &Communication::fromJson);
    lstAddress = recordList<Address>(json, "lstAddress", &Address::fromJson);
    lstItemResource = recordList<ItemResource>(json, "lstItemResource", &ItemResource::fromJson);
}

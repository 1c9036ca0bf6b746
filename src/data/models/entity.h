#pragma once

#include "data/models/address.h"
#include "data/models/communication.h"
#include "data/models/extra_info.h"
#include "data/models/item_resource.h"
#include "data/models/mother_object.h"

#include <QList>

// The base of the records that open in a record tab (contacts, companies, products): the base
// record with its four child lists, each of which may be absent.
class Entity : public MotherObject
{
public:
    std::optional<QList<ExtraInfo>> lstExtraInfo;
    std::optional<QList<Communication>> lstCommunication;
    std::optional<QList<Address>> lstAddress;
    std::optional<QList<ItemResource>> lstItemResource;

    // The base writer's keys, then each present child list in the order above (an absent list
    // writes no key, an empty one an empty array).
    Json toJson() const override;

protected:
    Entity() = default;
    Entity(const Entity&) = default;
    Entity& operator=(const Entity&) = default;

    // Fills the four lists from their "lst..." keys: absent, null or no list leaves a list absent;
    // a child that does not read is left out and noted in the ReadReport alive.
    void readChildLists(const Json& json);
};

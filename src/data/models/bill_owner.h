#pragma once

#include <QString>

class Bill;
class Entity;

// The record whose bills a billing tab lists and whose bill an editor writes: its id and its kind
// ("person" for a contact, "company" otherwise). The record sells in a bill when it is the bill's
// company side (id_company and resource_company) and buys when it is its customer side
// (id_customer and resource); a bill can be both.
struct BillOwner
{
    int id = 0;
    QString kind;

    static BillOwner of(const Entity& record);

    bool sellsIn(const Bill& bill) const;
    bool buysIn(const Bill& bill) const;
};

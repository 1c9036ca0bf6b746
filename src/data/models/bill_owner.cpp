/*
 * Derives an owner from a record and tests which side of a bill it is on.
 */
#include "data/models/bill_owner.h"

#include "data/models/bill.h"
#include "data/models/contact.h"

BillOwner BillOwner::of(const Entity& record)
{
    const bool isContact = dynamic_cast<const Contact*>(&record) != nullptr;
    return { record.id.value_or(0),
        isContact ? QStringLiteral("person") : QStringLiteral("company") };
}

bool BillOwner::sellsIn(const Bill& bill) const
{
    // An absent id or kind equals no value, so even owner id 0 does not match it.
    return bill.idCompany == id && bill.resourceCompany == kind;
}

bool BillOwner::buysIn(const Bill& bill) const
{
    return bill.idCustomer == id && bill.resource == kind;
}

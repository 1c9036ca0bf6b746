/*
 * Builds editor lines from stored rows, readable or not, and computes a line's amount.
 */
#include "data/models/bill_item.h"

#include "data/models/cents.h"
#include "data/models/item_resource.h"
#include "data/models/unreadable_bill_line.h"

BillItem BillItem::fromItemResource(const ItemResource& line)
{
    BillItem item;
    item.id = line.id;
    item.name = line.itemName.value_or(QString());
    item.description = line.description.value_or(QString());
    item.quantity = line.quantity.value_or(1);
    item.unitPrice = line.price.value_or(0);
    // A missing tax flag compares unequal to 1.0, so such a line is not taxable.
    item.taxable = line.taxe == 1.0;
    return item;
}

BillItem BillItem::fromUnreadable(const UnreadableBillLine& line)
{
    BillItem item;
    item.id = line.id;
    item.name = line.itemName;
    // With unitPrice left at its default 0 too, amount() gives 0.
    item.quantity = 0;
    item.unreadable = true;
    return item;
}

double BillItem::amount() const
{
    return Cents::rounded(quantity * unitPrice);
}

/*
 * Reads, writes and copies the lines that tie an item to a resource, with their quantity, price
 * and total. JSON is turned into fields by the shared readers and written back on top of the base
 * record's object, so the keys on both sides have to match. The stored total is loaded and copied
 * like other fields; totalOf computes one from a quantity and a price, but nothing here calls it
 * when these change.
 */
#include "data/models/item_resource.h"

#include "data/models/cents.h"
#include "data/models/copy_rules.h"
#include "data/models/json_readers.h"

using namespace JsonRead;
using JsonWrite::orNull;

ItemResource ItemResource::fromJson(const Json& json)
{
    ItemResource line;
    // The identifiers of the base record are given 0 as a fallback, while the line's own
    // references, such as id_item, stay optional and are written back as null when absent.
    line.id = intOr(json, "id", 0);
    line.idClient = intOr(json, "id_client", 0);
    line.isDeleted = intOr(json, "is_deleted", 0);
    line.createDate = looseDate(json, "create_date");
    line.updateDate = looseDate(json, "update_date");
    line.useridCreate = intOr(json, "userid_create", 0);
    line.idItem = optionalInt(json, "id_item");
    line.resource = optionalText(json, "resource");
    line.idResource = optionalInt(json, "id_resource");
    line.category = optionalText(json, "category");
    line.resourceName = optionalText(json, "resource_name");
    line.itemName = optionalText(json, "item_name");
    line.quantity = optionalInt(json, "quantity");
    line.price = lenientDecimal(json, "price");
    line.type = optionalText(json, "type");
    line.endDate = looseDate(json, "end_date");
    line.company = optionalText(json, "company");
    line.tickler = optionalInt(json, "tickler");
    line.taxe = lenientDecimal(json, "taxe");
    line.description = optionalText(json, "description");
    line.idBill = optionalInt(json, "id_bill");
    line.account = optionalText(json, "account");
    line.total = lenientDecimal(json, "total");
    line.lstExtraInfo = recordList<ExtraInfo>(json, "lstExtraInfo", &ExtraInfo::fromJson);
    return line;
}

Json ItemResource::toJson() const
{
    Json json = MotherObject::toJson();
    json["id_item"] = orNull(idItem);
    json["resource"] = orNull(resource);
    json["id_resource"] = orNull(idResource);
    json["category"] = orNull(category);
    json["resource_name"] = orNull(resourceName);
    json["item_name"] = orNull(itemName);
    json["quantity"] = orNull(quantity);
    json["price"] = orNull(price);
    json["type"] = orNull(type);
    // Dates need their own writer because JSON has no date type; the other fields go through
    // orNull.
    json["end_date"] = JsonWrite::isoDateOrNull(endDate);
    json["company"] = orNull(company);
    json["tickler"] = orNull(tickler);
    json["taxe"] = orNull(taxe);
    json["description"] = orNull(description);
    json["id_bill"] = orNull(idBill);
    json["account"] = orNull(account);
    json["total"] = orNull(total);
    json["lstExtraInfo"] = lstExtraInfo ? JsonWrite::array(*lstExtraInfo) : Json(nullptr);
    return json;
}

ItemResource ItemResource::copyWith(const Changes& changes) const
{
    ItemResource copy = *this;
    // These seven fields are assigned without a check, so whatever the changes hold replaces the
    // current value. A caller has to fill in the ones it wants to keep.
    copy.description = changes.description;
    copy.lstExtraInfo = changes.lstExtraInfo;
    copy.quantity = changes.quantity;
    copy.price = changes.price;
    copy.total = changes.total;
    copy.tickler = changes.tickler;
    copy.updateDate = changes.updateDate;
    // These three go through replaceWhenGiven instead of a plain assignment, so moving a field
    // between the two groups changes what callers must supply.
    replaceWhenGiven(copy.idItem, changes.idItem);
    replaceWhenGiven(copy.itemName, changes.itemName);
    replaceWhenGiven(copy.resourceName, changes.resourceName);
    return copy;
}

QString ItemResource::getFullname() const
{
    // An item name that is set wins even when it is an empty text; the resource name counts only
    // when there is no item name at all.
    return itemName.value_or(resourceName.value_or(QString()));
}

QVariant ItemResource::member(const QString& name) const
{
    if (name == QLatin1String("description"))
        return optionalVariant(description);
    if (name == QLatin1String("resource"))
        return optionalVariant(resource);
    return MotherObject::member(name);
}

double ItemResource::totalOf(int quantity, double price)
{
    // Rounding is applied once, to the product and not to the unit price: 3 at 0.335 hands about
    // 1.005 to the rounding. The quantity is converted to double first, so the multiplication
    // cannot overflow an int.
    return Cents::rounded(quantity * price);
}

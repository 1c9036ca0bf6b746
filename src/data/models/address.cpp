/*
 * Reads, writes, edits and looks up the members of an address. Reading and writing use the same
 * JSON keys, so a new member needs a line in both. Lookup by name goes by the C++ spelling
 * instead: "postalCode" there is "postal_code" in the JSON.
 */
#include "data/models/address.h"

#include "data/models/base_keys.h"
#include "data/models/copy_rules.h"
#include "data/models/json_readers.h"

using namespace JsonRead;
using JsonWrite::orNull;

// One key of a wrong type throws out of the whole read, so a caller never receives a partly filled
// address.
Address Address::fromJson(const Json& json)
{
    Address address;
    BaseKeys::readTyped(json, address);
    address.idType = optionalInt(json, "id_type");
    address.nameResourceAssocied = optionalText(json, "name_resource_associed");
    address.street = optionalText(json, "street");
    address.apartment = optionalText(json, "apartment");
    address.floor = optionalText(json, "floor");
    address.postalCode = optionalText(json, "postal_code");
    address.city = optionalText(json, "city");
    address.province = optionalText(json, "province");
    address.country = optionalText(json, "country");
    address.ordre = optionalInt(json, "ordre");
    address.note = optionalText(json, "note");
    address.key = optionalText(json, "key");
    address.value = optionalText(json, "value");
    address.color = optionalText(json, "color");
    address.resource = optionalText(json, "resource");
    address.idResource = optionalInt(json, "id_resource");
    return address;
}

// Each key is written even when its member is absent, as null, so the set of keys does not depend
// on the content.
Json Address::toJson() const
{
    Json json = MotherObject::toJson();
    json["id_type"] = orNull(idType);
    json["name_resource_associed"] = orNull(nameResourceAssocied);
    json["street"] = orNull(street);
    json["apartment"] = orNull(apartment);
    json["floor"] = orNull(floor);
    json["postal_code"] = orNull(postalCode);
    json["city"] = orNull(city);
    json["province"] = orNull(province);
    json["country"] = orNull(country);
    json["ordre"] = orNull(ordre);
    json["note"] = orNull(note);
    json["key"] = orNull(key);
    json["value"] = orNull(value);
    json["color"] = orNull(color);
    json["resource"] = orNull(resource);
    json["id_resource"] = orNull(idResource);
    return json;
}

// Members outside `Changes`, such as the id, the country or the apartment, survive because the
// work starts from a full copy. The five texts are assigned without a test: passing only a city
// clears the note, postal code, province and street, so a caller fills in the current values of
// those it wants to keep.
Address Address::copyWith(const Changes& changes) const
{
    Address copy = *this;
    copy.city = changes.city;
    copy.note = changes.note;
    copy.postalCode = changes.postalCode;
    copy.province = changes.province;
    copy.street = changes.street;
    // Unlike the texts, an absent date leaves the copy with the date it had.
    replaceWhenGiven(copy.updateDate, changes.updateDate);
    return copy;
}

// The separator is always present: a street "12 Main St" without a city gives "12 Main St, ", and
// with neither the result is ", ". Testing it for emptiness therefore does not reveal a blank
// address.
QString Address::getFullname() const
{
    return street.value_or(QString()) + QStringLiteral(", ") + city.value_or(QString());
}

// Members without a branch here, such as "apartment" or "floor", fall through to the base class;
// making one available by name takes a new branch.
QVariant Address::member(const QString& name) const
{
    if (name == QLatin1String("city"))
        return optionalVariant(city);
    if (name == QLatin1String("color"))
        return optionalVariant(color);
    if (name == QLatin1String("country"))
        return optionalVariant(country);
    if (name == QLatin1String("idType"))
        return optionalVariant(idType);
    if (name == QLatin1String("key"))
        return optionalVariant(key);
    if (name == QLatin1String("note"))
        return optionalVariant(note);
    if (name == QLatin1String("postalCode"))
        return optionalVariant(postalCode);
    if (name == QLatin1String("province"))
        return optionalVariant(province);
    if (name == QLatin1String("resource"))
        return optionalVariant(resource);
    if (name == QLatin1String("street"))
        return optionalVariant(street);
    if (name == QLatin1String("value"))
        return optionalVariant(value);
    return MotherObject::member(name);
}

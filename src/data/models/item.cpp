/*
 * Moves a catalogue item between JSON and its typed fields, and answers single fields by name.
 * Reading goes through the shared JSON readers, with the photo checked number by number here.
 * Writing starts from the base record's object and adds the item's keys, with null for what is
 * absent, so an item keeps the difference between missing and empty. The key texts in fromJson and
 * toJson have to stay in step, because nothing else ties the two together.
 */
#include "data/models/item.h"

#include "data/models/direction_marks.h"
#include "data/models/json_readers.h"

#include <cmath>
#include <limits>

using namespace JsonRead;
using JsonWrite::orNull;

namespace {
int cutToInt(const Json& number)
{
    const double cut = std::trunc(number.get<double>());
    // The test runs before the cast because converting a double outside the int range is
    // undefined. It is written as a negation so that NaN, for which both comparisons are false, is
    // refused as well. 254.9 passes and becomes 254.
    if (!(cut >= std::numeric_limits<int>::min() && cut <= std::numeric_limits<int>::max()))
        throw JsonTypeError("\"byte_photos\" holds a number out of range");
    return static_cast<int>(cut);
}

std::optional<QList<int>> photoBytes(const Json& json)
{
    const Json* value = find(json, "byte_photos");
    // A missing key and an explicit null both mean no photo, whereas an empty array gives an empty
    // list, and toJson writes the two differently.
    if (!value || value->is_null())
        return std::nullopt;
    if (!value->is_array())
        throw JsonTypeError("\"byte_photos\" must be an array of numbers");
    QList<int> bytes;
    bytes.reserve(static_cast<qsizetype>(value->size()));
    for (const Json& element : *value) {
        if (!element.is_number())
            throw JsonTypeError("\"byte_photos\" must be an array of numbers");
        // Values are not limited to 0 to 255 here; member() reduces them to bytes later.
        bytes << cutToInt(element);
    }
    return bytes;
}

// The parameter is a template in effect, so one function serves the four optional lists of
// different record types. An empty list is written as an array, not as null.
Json listOrNull(const auto& list)
{
    return list ? JsonWrite::array(*list) : Json(nullptr);
}
} // namespace

Item Item::fromJson(const Json& json)
{
    Item item;
    item.id = truncatedInt(json, "id");
    // This is the one field read through the required reader, so a record without a client does
    // not load. The fields are read in sequence and the first reader that throws ends the load
    // without giving a partial item.
    item.idClient = requiredTruncatedInt(json, "id_client");
    item.isDeleted = truncatedInt(json, "is_deleted").value_or(0);
    item.createDate = strictDate(json, "create_date");
    item.updateDate = strictDate(json, "update_date");
    item.useridCreate = truncatedInt(json, "userid_create");
    // The child lists belong to the base class, which also reads them; toJson of this class writes
    // them itself.
    item.readChildLists(json);
    item.idLocal = truncatedInt(json, "id_local");
    item.idCompartment = truncatedInt(json, "id_compartment");
    item.idType = truncatedInt(json, "id_type");
    item.idContact = truncatedInt(json, "id_contact");
    item.idCategorie = truncatedInt(json, "id_categorie");
    item.idCompany = truncatedInt(json, "id_company");
    item.idSite = truncatedInt(json, "id_site");
    item.ref = optionalText(json, "ref");
    item.name = optionalText(json, "name");
    item.description = optionalText(json, "description");
    item.key = optionalText(json, "key");
    item.value = optionalText(json, "value");
    item.note = optionalText(json, "note");
    item.status = optionalText(json, "status");
    item.unitType = optionalText(json, "unit_type");
    item.width = optionalText(json, "width");
    item.height = optionalText(json, "height");
    item.weight = optionalText(json, "weight");
    item.length = optionalText(json, "length");
    item.color = optionalText(json, "color");
    // The product card saves the warranty as the text typed ("24", "" when left empty).
    item.warranty = truncatedIntOrText(json, "warranty");
    item.warrantyUnit = optionalText(json, "warranty_unit");
    // A price the product does not have stays absent, so that a save never invents one.
    item.priceUnitBuy = lenientDecimal(json, "price_unit_buy");
    item.priceUnitSell = lenientDecimal(json, "price_unit_sell");
    item.coeffMarge = lenientDecimal(json, "coeff_marge");
    item.ean13 = optionalText(json, "ean13");
    item.supplyMethod = optionalText(json, "supply_method");
    item.quantityCurrent = truncatedInt(json, "quantity_current");
    item.quantityMax = truncatedInt(json, "quantity_max");
    item.quantityAlert = truncatedInt(json, "quantity_alert");
    item.accountExpense = optionalText(json, "account_expense");
    item.accountRecipe = optionalText(json, "account_recipe");
    item.companyName = optionalText(json, "company_name");
    item.bytePhotos = photoBytes(json);
    item.imageName = optionalText(json, "image_name");
    item.isnotModifiable = truncatedInt(json, "isnot_modifiable");
    item.isPublic = truncatedInt(json, "is_public");
    return item;
}

QString Item::getFullname() const
{
    return DirectionMarks::inert(name.value_or(QString()));
}

Json Item::toJson() const
{
    // The base object has to come first, since the assignments below add to it and would replace a
    // key of the same name.
    Json json = MotherObject::toJson();
    json["lstExtraInfo"] = listOrNull(lstExtraInfo);
    json["lstCommunication"] = listOrNull(lstCommunication);
    json["lstAddress"] = listOrNull(lstAddress);
    json["lstItemResource"] = listOrNull(lstItemResource);
    json["id_local"] = orNull(idLocal);
    json["id_compartment"] = orNull(idCompartment);
    json["id_type"] = orNull(idType);
    json["id_contact"] = orNull(idContact);
    json["id_categorie"] = orNull(idCategorie);
    json["id_company"] = orNull(idCompany);
    json["id_site"] = orNull(idSite);
    json["ref"] = orNull(ref);
    json["name"] = orNull(name);
    json["description"] = orNull(description);
    json["key"] = orNull(key);
    json["value"] = orNull(value);
    json["note"] = orNull(note);
    json["status"] = orNull(status);
    json["unit_type"] = orNull(unitType);
    json["width"] = orNull(width);
    json["height"] = orNull(height);
    json["weight"] = orNull(weight);
    json["length"] = orNull(length);
    json["color"] = orNull(color);
    json["warranty"] = orNull(warranty);
    json["warranty_unit"] = orNull(warrantyUnit);
    json["price_unit_buy"] = orNull(priceUnitBuy);
    json["price_unit_sell"] = orNull(priceUnitSell);
    json["coeff_marge"] = orNull(coeffMarge);
    json["ean13"] = orNull(ean13);
    json["supply_method"] = orNull(supplyMethod);
    json["quantity_current"] = orNull(quantityCurrent);
    json["quantity_max"] = orNull(quantityMax);
    json["quantity_alert"] = orNull(quantityAlert);
    json["account_expense"] = orNull(accountExpense);
    json["account_recipe"] = orNull(accountRecipe);
    json["company_name"] = orNull(companyName);
    // The numbers are copied into a standard vector, which the JSON library writes as an array.
    // They go out as they were read, without being cut to a byte.
    json["byte_photos"] = bytePhotos
        ? Json(std::vector<int>(bytePhotos->cbegin(), bytePhotos->cend()))
        : Json(nullptr);
    json["image_name"] = orNull(imageName);
    json["isnot_modifiable"] = orNull(isnotModifiable);
    json["is_public"] = orNull(isPublic);
    return json;
}

// Names here are those of the C++ members, such as "companyName", and not the JSON keys, such as
// "company_name". A field without a branch of its own, for instance width, is passed on to the
// base class, so a new field has to be added here before it can be asked for by name.
QVariant Item::member(const QString& memberName) const
{
    if (memberName == QLatin1String("bytePhotos")) {
        // No photo gives an invalid QVariant, while an empty photo gives an empty QByteArray.
        if (!bytePhotos)
            return {};
        QByteArray bytes;
        bytes.reserve(bytePhotos->size());
        for (int byte : *bytePhotos)
            bytes.append(static_cast<char>(byte & 0xFF));
        return bytes;
    }
    if (memberName == QLatin1String("color"))
        return optionalVariant(color);
    if (memberName == QLatin1String("companyName"))
        return optionalVariant(companyName);
    if (memberName == QLatin1String("description"))
        return optionalVariant(description);
    if (memberName == QLatin1String("idSite"))
        return optionalVariant(idSite);
    if (memberName == QLatin1String("idType"))
        return optionalVariant(idType);
    if (memberName == QLatin1String("key"))
        return optionalVariant(key);
    if (memberName == QLatin1String("length"))
        return optionalVariant(length);
    if (memberName == QLatin1String("name"))
        return optionalVariant(name);
    if (memberName == QLatin1String("note"))
        return optionalVariant(note);
    if (memberName == QLatin1String("value"))
        return optionalVariant(value);
    return MotherObject::member(memberName);
}

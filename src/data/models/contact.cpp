/*
 * Reads a contact with its relations and company links, writes it back without those two lists,
 * and builds its display name. Reading goes through the scalar keys first, then the entity lists,
 * then the contact's own lists, whose entries are built by the fromJson of their own classes.
 * Writing takes the entity writer's object, replaces the base keys with the contact's forms and
 * adds the own keys. A contact rebuilt from its own JSON therefore has no relations or company
 * links.
 */
#include "data/models/contact.h"

#include "data/models/direction_marks.h"
#include "data/models/json_readers.h"

using namespace JsonRead;
using JsonWrite::orNull;

Contact Contact::fromJson(const Json& json)
{
    Contact contact;
    // The two ids have no fallback, so a contact without them is rejected at once, before any
    // other key is read.
    contact.id = strictInt(json, "id");
    contact.idClient = strictInt(json, "id_client");
    contact.createDate = lenientDate(json, "create_date");
    contact.updateDate = lenientDate(json, "update_date");
    contact.useridCreate = intOr(json, "userid_create", 0);
    contact.isDeleted = intOr(json, "is_deleted", 0);
    // The default makes this optional member present after every successful read: a contact read
    // without "id_type" holds 0, while one created in code holds nothing until it is set. The same
    // goes for idSite, idLocal and ordre.
    contact.idType = intOr(json, "id_type", 0);
    contact.function = optionalText(json, "function");
    contact.status = optionalText(json, "status");
    contact.chartno = optionalText(json, "chartno");
    contact.title = optionalText(json, "title");
    contact.firstname = optionalText(json, "firstname");
    contact.lastname = optionalText(json, "lastname");
    contact.surname = optionalText(json, "surname");
    // Kept as text rather than parsed into a date. A missing value becomes an empty text, so after
    // reading, test for emptiness and not for presence.
    contact.ddn = textOr(json, "ddn", QString());
    contact.sex = optionalText(json, "sex");
    contact.note = optionalText(json, "note");
    contact.bytePhotos = binary(json, "byte_photos");
    contact.key = optionalText(json, "key");
    contact.value = optionalText(json, "value");
    contact.imageName = optionalText(json, "image_name");
    contact.idSite = intOr(json, "id_site", 0);
    contact.site = optionalText(json, "site");
    contact.local = optionalText(json, "local");
    contact.idLocal = intOr(json, "id_local", 0);
    contact.ordre = intOr(json, "ordre", 0);
    contact.phone = optionalText(json, "phone");
    contact.email = optionalText(json, "email");
    contact.street = optionalText(json, "street");
    contact.city = optionalText(json, "city");
    contact.province = optionalText(json, "province");
    contact.country = optionalText(json, "country");
    contact.postalCode = optionalText(json, "postal_code");
    contact.readChildLists(json);
    // The result stays optional, unlike the lists in DayTemplate, which become empty lists when
    // there is none. Code that walks this list must first check that it is there.
    contact.lstRelation = recordList<Relation>(json, "lstRelation", &Relation::fromJson);
    contact.lstContactCompany
        = recordList<ContactCompany>(json, "lstContactCompany", &ContactCompany::fromJson);
    return contact;
}

Json Contact::toJson() const
{
    Json json = Entity::toJson();
    // Must follow the entity writer, because assigning to an existing key replaces its value.
    // Called before it, these forms would be lost when the entity writer's object is assigned.
    writeIsoBaseKeys(json);
    json["id_type"] = orNull(idType);
    json["function"] = orNull(function);
    json["status"] = orNull(status);
    json["chartno"] = orNull(chartno);
    json["firstname"] = orNull(firstname);
    json["lastname"] = orNull(lastname);
    json["surname"] = orNull(surname);
    json["title"] = orNull(title);
    json["sex"] = orNull(sex);
    json["note"] = orNull(note);
    json["ddn"] = orNull(ddn);
    json["key"] = orNull(key);
    json["value"] = orNull(value);
    json["image_name"] = orNull(imageName);
    json["ordre"] = orNull(ordre);
    json["site"] = orNull(site);
    json["id_site"] = orNull(idSite);
    json["local"] = orNull(local);
    json["id_local"] = orNull(idLocal);
    json["phone"] = orNull(phone);
    json["email"] = orNull(email);
    json["street"] = orNull(street);
    json["city"] = orNull(city);
    json["province"] = orNull(province);
    json["country"] = orNull(country);
    json["postal_code"] = orNull(postalCode);
    // The photo is raw bytes in memory and JSON has no byte type, so it travels as Base64 text.
    json["byte_photos"] = JsonWrite::base64OrNull(bytePhotos);
    return json;
}

QString Contact::getFullname() const
{
    // The separator is added even when a part is missing: firstname "Ann" without a lastname gives
    // "Ann, ", and with neither the joined text is ", ". An empty result is therefore no test for
    // a nameless contact. The marks are removed after joining, so one call covers both parts.
    return DirectionMarks::inert(
        firstname.value_or(QString()) + QStringLiteral(", ") + lastname.value_or(QString()));
}

// Only some of the own members can be looked up here. Others, among them firstname, lastname and
// status, fall through to the base lookup, so a new name that callers need must get its own
// branch.
QVariant Contact::member(const QString& name) const
{
    if (name == QLatin1String("bytePhotos"))
        return optionalVariant(bytePhotos);
    if (name == QLatin1String("city"))
        return optionalVariant(city);
    if (name == QLatin1String("country"))
        return optionalVariant(country);
    if (name == QLatin1String("email"))
        return optionalVariant(email);
    if (name == QLatin1String("function"))
        return optionalVariant(function);
    if (name == QLatin1String("idSite"))
        return optionalVariant(idSite);
    if (name == QLatin1String("idType"))
        return optionalVariant(idType);
    if (name == QLatin1String("key"))
        return optionalVariant(key);
    if (name == QLatin1String("note"))
        return optionalVariant(note);
    if (name == QLatin1String("phone"))
        return optionalVariant(phone);
    if (name == QLatin1String("postalCode"))
        return optionalVariant(postalCode);
    if (name == QLatin1String("province"))
        return optionalVariant(province);
    if (name == QLatin1String("street"))
        return optionalVariant(street);
    if (name == QLatin1String("value"))
        return optionalVariant(value);
    return MotherObject::member(name);
}

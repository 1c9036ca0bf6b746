/*
 * Turns company JSON into an object and back, and serves the display name and lookups by member
 * name. Reading is tolerant for integers, which may arrive as texts, but strict for texts and
 * dates, which can throw before any object is returned. Writing lets the entity writer produce its
 * keys first and adds the company's own keys on top. Most own members are optional and are written
 * as null when absent; isnotModifiable, key and value are plain members that hold a value at all
 * times.
 */
#include "data/models/company.h"

#include "data/models/direction_marks.h"
#include "data/models/json_readers.h"

using namespace JsonRead;
using JsonWrite::orNull;

Company Company::fromJson(const Json& json)
{
    Company company;
    company.id = intFromText(json, "id");
    // The client id drops to 0 when its text does not read as a whole number, whereas the
    // neighbouring ids stay absent in that case.
    company.idClient = intFromText(json, "id_client").value_or(0);
    company.idContact = intFromText(json, "id_contact");
    company.idType = intFromText(json, "id_type");
    company.idStatus = intFromText(json, "id_status");
    company.status = optionalText(json, "status");
    company.codeCompany = optionalText(json, "code_company");
    company.name = optionalText(json, "name");
    company.shortname = optionalText(json, "shortname");
    company.note = optionalText(json, "note");
    company.type = optionalText(json, "type");
    company.bytePhotos = binary(json, "byte_photos");
    company.imageName = optionalText(json, "image_name");
    // A missing key and an unreadable one end differently: without "is_deleted" the flag is 0, "1"
    // gives 1, and a text such as "abc" leaves the member absent. Using value_or(0) as for
    // "id_client" would merge the first and the last case.
    company.isDeleted
        = isMissing(json, "is_deleted") ? std::optional<int>(0) : intFromText(json, "is_deleted");
    company.createDate = strictDate(json, "create_date");
    company.updateDate = strictDate(json, "update_date");
    company.useridCreate = intFromText(json, "userid_create");
    company.phone = optionalText(json, "phone");
    company.email = optionalText(json, "email");
    company.fax = optionalText(json, "fax");
    company.street = optionalText(json, "street");
    company.postalCode = optionalText(json, "postal_code");
    company.city = optionalText(json, "city");
    company.province = optionalText(json, "province");
    company.country = optionalText(json, "country");
    company.isnotModifiable = intFromText(json, "isnot_modifiable").value_or(0);
    company.key = textOr(json, "key", QString());
    company.value = textOr(json, "value", QString());
    company.accountExpense = optionalText(json, "account_expense");
    company.accountIncome = optionalText(json, "account_income");
    // Fills the lists inherited from Entity in the object built so far.
    company.readChildLists(json);
    return company;
}

Json Company::toJson() const
{
    // The base keys stay in the form the entity writer gives them; Contact, by contrast, rewrites
    // them afterwards.
    Json json = Entity::toJson();
    json["id_contact"] = orNull(idContact);
    json["id_type"] = orNull(idType);
    json["id_status"] = orNull(idStatus);
    json["status"] = orNull(status);
    json["code_company"] = orNull(codeCompany);
    json["name"] = orNull(name);
    json["shortname"] = orNull(shortname);
    json["note"] = orNull(note);
    json["type"] = orNull(type);
    json["byte_photos"] = JsonWrite::base64OrNull(bytePhotos);
    json["image_name"] = orNull(imageName);
    json["phone"] = orNull(phone);
    json["email"] = orNull(email);
    json["fax"] = orNull(fax);
    json["street"] = orNull(street);
    json["postal_code"] = orNull(postalCode);
    json["city"] = orNull(city);
    json["province"] = orNull(province);
    json["country"] = orNull(country);
    // A plain int, so the key is written as a number and not as null, even for a company that was
    // never read from JSON.
    json["isnot_modifiable"] = isnotModifiable;
    json["key"] = JsonWrite::text(key);
    json["value"] = JsonWrite::text(value);
    json["account_expense"] = orNull(accountExpense);
    json["account_income"] = orNull(accountIncome);
    return json;
}

QString Company::getFullname() const
{
    // The marks are removed only from the returned text. The stored name is untouched, and
    // toJson() writes it as it was read.
    return DirectionMarks::inert(name.value_or(QString()));
}

// The parameter is called memberName because a parameter called name would hide the member that
// one branch returns. Lookup uses the C++ spelling, so "postalCode" matches here and "postal_code"
// does not.
QVariant Company::member(const QString& memberName) const
{
    if (memberName == QLatin1String("bytePhotos"))
        return optionalVariant(bytePhotos);
    if (memberName == QLatin1String("city"))
        return optionalVariant(city);
    if (memberName == QLatin1String("country"))
        return optionalVariant(country);
    if (memberName == QLatin1String("email"))
        return optionalVariant(email);
    if (memberName == QLatin1String("fax"))
        return optionalVariant(fax);
    if (memberName == QLatin1String("idType"))
        return optionalVariant(idType);
    // key and value are plain texts, so they convert to QVariant directly; the optional members
    // need optionalVariant.
    if (memberName == QLatin1String("key"))
        return key;
    if (memberName == QLatin1String("name"))
        return optionalVariant(name);
    if (memberName == QLatin1String("note"))
        return optionalVariant(note);
    if (memberName == QLatin1String("phone"))
        return optionalVariant(phone);
    if (memberName == QLatin1String("postalCode"))
        return optionalVariant(postalCode);
    if (memberName == QLatin1String("province"))
        return optionalVariant(province);
    if (memberName == QLatin1String("street"))
        return optionalVariant(street);
    if (memberName == QLatin1String("value"))
        return value;
    // Own members without a branch above, such as shortname or accountExpense, also end here. The
    // qualified call is not virtual, so it cannot come back to this override.
    return MotherObject::member(memberName);
}

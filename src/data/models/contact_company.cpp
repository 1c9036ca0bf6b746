/*
 * Converts the link between a contact and a company to and from JSON, and makes edited copies of
 * it. Reading and writing both handle the base keys first and then the same own keys, with absent
 * values written as null. The link carries the names of both ends beside their ids, and its
 * display name is the company's.
 */
#include "data/models/contact_company.h"

#include "data/models/base_keys.h"
#include "data/models/copy_rules.h"
#include "data/models/json_readers.h"

using namespace JsonRead;
using JsonWrite::orNull;

ContactCompany ContactCompany::fromJson(const Json& json)
{
    ContactCompany link;
    // Fills the base members of the link in place; the own keys below are all optional, so a link
    // may lack either id.
    BaseKeys::readTyped(json, link);
    link.idContact = optionalInt(json, "id_contact");
    link.idCompany = optionalInt(json, "id_company");
    link.function = optionalText(json, "function");
    link.ordre = optionalInt(json, "ordre");
    link.idType = optionalInt(json, "id_type");
    link.contactName = optionalText(json, "contact_name");
    link.companyName = optionalText(json, "company_name");
    link.phone = optionalText(json, "phone");
    link.email = optionalText(json, "email");
    link.note = optionalText(json, "note");
    return link;
}

Json ContactCompany::toJson() const
{
    Json json = MotherObject::toJson();
    json["id_contact"] = orNull(idContact);
    json["id_company"] = orNull(idCompany);
    json["function"] = orNull(function);
    json["ordre"] = orNull(ordre);
    json["id_type"] = orNull(idType);
    json["contact_name"] = orNull(contactName);
    json["company_name"] = orNull(companyName);
    json["phone"] = orNull(phone);
    json["email"] = orNull(email);
    json["note"] = orNull(note);
    return json;
}

// The contact id is not among the changes, so a copy stays with the same contact, while the
// company may be exchanged. The company's id and name are replaced independently: a caller that
// moves the link to another company has to give both.
ContactCompany ContactCompany::copyWith(const Changes& changes) const
{
    ContactCompany copy = *this;
    // These four are overwritten even when absent. An edit that gives only a new phone also clears
    // contactName, note, ordre and updateDate, so their current values must be passed along to
    // survive.
    copy.contactName = changes.contactName;
    copy.note = changes.note;
    copy.ordre = changes.ordre;
    copy.updateDate = changes.updateDate;
    replaceWhenGiven(copy.companyName, changes.companyName);
    // Presence decides, not content: an absent email keeps the old one, while a given empty text
    // replaces it. These members can be emptied this way but not made absent.
    replaceWhenGiven(copy.email, changes.email);
    replaceWhenGiven(copy.function, changes.function);
    replaceWhenGiven(copy.idCompany, changes.idCompany);
    replaceWhenGiven(copy.idType, changes.idType);
    replaceWhenGiven(copy.phone, changes.phone);
    return copy;
}

QString ContactCompany::getFullname() const
{
    return companyName.value_or(QString());
}

QVariant ContactCompany::member(const QString& name) const
{
    if (name == QLatin1String("companyName"))
        return optionalVariant(companyName);
    if (name == QLatin1String("email"))
        return optionalVariant(email);
    if (name == QLatin1String("function"))
        return optionalVariant(function);
    if (name == QLatin1String("idType"))
        return optionalVariant(idType);
    if (name == QLatin1String("note"))
        return optionalVariant(note);
    if (name == QLatin1String("phone"))
        return optionalVariant(phone);
    // The ids of both ends, ordre and contactName have no branch above and are left to the base
    // lookup.
    return MotherObject::member(name);
}

/*
 * Converts a link between two contacts to and from JSON, applies an edit to a copy, and finds a
 * member by name. The shared keys are left to BaseKeys and MotherObject; the link's own keys are
 * handled here. JSON uses spellings such as "contacta_name" where member expects "contactaName",
 * so a new field needs its line in fromJson, in toJson and, if it is to be found by name, in
 * member.
 */
#include "data/models/relation.h"

#include "data/models/base_keys.h"
#include "data/models/copy_rules.h"
#include "data/models/json_readers.h"

using namespace JsonRead;
using JsonWrite::orNull;

Relation Relation::fromJson(const Json& json)
{
    Relation link;
    BaseKeys::readTyped(json, link);
    link.idContactA = optionalInt(json, "id_contact_a");
    link.idContactB = optionalInt(json, "id_contact_b");
    link.relation = optionalText(json, "relation");
    link.note = optionalText(json, "note");
    link.autorized = optionalInt(json, "autorized");
    link.key = optionalText(json, "key");
    link.value = optionalText(json, "value");
    link.contactaName = optionalText(json, "contacta_name");
    link.contactbName = optionalText(json, "contactb_name");
    link.phone = optionalText(json, "phone");
    link.email = optionalText(json, "email");
    link.date = optionalText(json, "date");
    link.ordre = optionalInt(json, "ordre");
    return link;
}

Json Relation::toJson() const
{
    // The own keys are added to the base object, so one that matched a base key would overwrite
    // its value.
    Json json = MotherObject::toJson();
    json["id_contact_a"] = orNull(idContactA);
    json["id_contact_b"] = orNull(idContactB);
    json["relation"] = orNull(relation);
    json["note"] = orNull(note);
    json["autorized"] = orNull(autorized);
    json["key"] = orNull(key);
    json["value"] = orNull(value);
    json["contacta_name"] = orNull(contactaName);
    json["contactb_name"] = orNull(contactbName);
    json["phone"] = orNull(phone);
    json["email"] = orNull(email);
    json["date"] = orNull(date);
    json["ordre"] = orNull(ordre);
    return json;
}

Relation Relation::copyWith(const Changes& changes) const
{
    Relation copy = *this;
    // These six are assigned even when absent: changes that hold only a new note also erase the
    // phone, email, relation, authorisation and update date. A caller must fill in the current
    // values it wants to keep.
    copy.autorized = changes.autorized;
    copy.email = changes.email;
    copy.note = changes.note;
    copy.phone = changes.phone;
    copy.relation = changes.relation;
    copy.updateDate = changes.updateDate;
    // An absent value keeps the copied one here, so these four cannot be cleared through copyWith.
    replaceWhenGiven(copy.contactaName, changes.contactaName);
    replaceWhenGiven(copy.contactbName, changes.contactbName);
    replaceWhenGiven(copy.idContactA, changes.idContactA);
    replaceWhenGiven(copy.idContactB, changes.idContactB);
    return copy;
}

QString Relation::getFullname() const
{
    // Falls back only when the name is absent: a name that is present but empty is returned as it
    // is.
    return contactbName.value_or(relation.value_or(QString()));
}

QVariant Relation::member(const QString& name) const
{
    if (name == QLatin1String("autorized"))
        return optionalVariant(autorized);
    if (name == QLatin1String("contactaName"))
        return optionalVariant(contactaName);
    if (name == QLatin1String("contactbName"))
        return optionalVariant(contactbName);
    if (name == QLatin1String("date"))
        return optionalVariant(date);
    if (name == QLatin1String("email"))
        return optionalVariant(email);
    if (name == QLatin1String("idContactA"))
        return optionalVariant(idContactA);
    if (name == QLatin1String("key"))
        return optionalVariant(key);
    if (name == QLatin1String("note"))
        return optionalVariant(note);
    if (name == QLatin1String("phone"))
        return optionalVariant(phone);
    if (name == QLatin1String("relation"))
        return optionalVariant(relation);
    if (name == QLatin1String("value"))
        return optionalVariant(value);
    // Names without a branch above, such as "idContactB" or "ordre", are passed to the base class.
    return MotherObject::member(name);
}

/*
 * Converts one case entry between JSON and its record form, makes edited copies and looks fields
 * up by name. fromJson and toJson handle the same own keys, so a value that is read is also sent
 * back when the entry is saved. Case calls this fromJson for each element of its entry list, so an
 * entry that throws can stop the reading of the whole case.
 */
#include "data/models/case_history.h"

#include "data/models/copy_rules.h"
#include "data/models/json_readers.h"

using namespace JsonRead;

CaseHistory CaseHistory::fromJson(const Json& json)
{
    CaseHistory entry;
    // The strict read comes first: an entry without a valid client id is refused before the other
    // fields are looked at.
    entry.idClient = strictInt(json, "id_client");
    entry.id = optionalInt(json, "id");
    entry.isDeleted = optionalInt(json, "is_deleted");
    entry.createDate = lenientDate(json, "create_date");
    entry.updateDate = lenientDate(json, "update_date");
    entry.useridCreate = optionalInt(json, "userid_create");
    entry.idCase = optionalInt(json, "id_case");
    entry.idType = optionalInt(json, "id_type");
    entry.idItem = optionalInt(json, "id_item");
    // Kept as the Base64 text it arrives in; code that shows or edits the body has to decode it
    // and encode it again.
    entry.note = optionalText(json, "note");
    entry.description = optionalText(json, "description");
    entry.chargeTime = optionalInt(json, "charge_time");
    // Stays text, unlike create_date and update_date above, so an odd date survives a read and a
    // write unchanged.
    entry.date = optionalText(json, "date");
    entry.isBilled = optionalInt(json, "is_billed");
    entry.ordre = optionalInt(json, "ordre");
    entry.isEditable = optionalInt(json, "is_editable");
    entry.password = optionalText(json, "password");
    entry.itemName = optionalText(json, "item_name");
    entry.resourceName = optionalText(json, "resource_name");
    entry.key = optionalText(json, "key");
    entry.value = optionalText(json, "value");
    entry.idResource = optionalInt(json, "id_resource");
    entry.resource = optionalText(json, "resource");
    return entry;
}

Json CaseHistory::toJson() const
{
    using JsonWrite::orNull;
    // Shared keys come from the base class; the entry's own keys are then added, with an explicit
    // null where a field is none.
    Json json = MotherObject::toJson();
    json["id_case"] = orNull(idCase);
    json["id_type"] = orNull(idType);
    json["id_item"] = orNull(idItem);
    json["note"] = orNull(note);
    json["description"] = orNull(description);
    json["charge_time"] = orNull(chargeTime);
    json["date"] = orNull(date);
    json["is_billed"] = orNull(isBilled);
    json["ordre"] = orNull(ordre);
    json["is_editable"] = orNull(isEditable);
    // Must stay in the output although member() has no branch for it; without this line, saving an
    // entry would drop the value it was read with.
    json["password"] = orNull(password);
    json["item_name"] = orNull(itemName);
    json["resource_name"] = orNull(resourceName);
    json["key"] = orNull(key);
    json["value"] = orNull(value);
    json["id_resource"] = orNull(idResource);
    json["resource"] = orNull(resource);
    return json;
}

CaseHistory CaseHistory::copyWith(const Changes& changes) const
{
    // The id is not among the changes, so the copy keeps it and still stands for the same stored
    // entry.
    CaseHistory copy = *this;
    replaceWhenGiven(copy.date, changes.date);
    replaceWhenGiven(copy.description, changes.description);
    // Giving another case id makes the copy belong to that case; the original entry is untouched.
    replaceWhenGiven(copy.idCase, changes.idCase);
    replaceWhenGiven(copy.isDeleted, changes.isDeleted);
    replaceWhenGiven(copy.note, changes.note);
    replaceWhenGiven(copy.updateDate, changes.updateDate);
    return copy;
}

QVariant CaseHistory::member(const QString& memberName) const
{
    // The comparison is exact and case-sensitive, and optionalVariant wraps the field because it
    // may be none.
    if (memberName == QLatin1String("date"))
        return optionalVariant(date);
    if (memberName == QLatin1String("description"))
        return optionalVariant(description);
    if (memberName == QLatin1String("idType"))
        return optionalVariant(idType);
    if (memberName == QLatin1String("key"))
        return optionalVariant(key);
    if (memberName == QLatin1String("note"))
        return optionalVariant(note);
    if (memberName == QLatin1String("resource"))
        return optionalVariant(resource);
    if (memberName == QLatin1String("value"))
        return optionalVariant(value);
    // Names not matched above go to the base class, which also answers for the fields it declares
    // itself.
    return MotherObject::member(memberName);
}

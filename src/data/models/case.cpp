/*
 * Converts a case between JSON and its record form, makes edited copies and looks fields up by
 * name. Reading goes field by field through shared readers, and the nested entries and documents
 * are built by their own fromJson. An exception from a reader is not caught here, so the caller
 * gets either a complete case or none.
 */
#include "data/models/case.h"

#include "data/models/copy_rules.h"
#include "data/models/json_readers.h"

using namespace JsonRead;

Case Case::fromJson(const Json& json)
{
    Case record;
    // The one field read with the strict reader: a case without a valid client id is refused,
    // whereas the optional integers below may be none.
    record.idClient = strictInt(json, "id_client");
    record.id = optionalInt(json, "id");
    record.isDeleted = optionalInt(json, "is_deleted");
    // The two audit dates use the lenient reader, unlike date_close further down, which stays
    // plain text and is not parsed.
    record.createDate = lenientDate(json, "create_date");
    record.updateDate = lenientDate(json, "update_date");
    record.useridCreate = optionalInt(json, "userid_create");
    record.idType = optionalInt(json, "id_type");
    record.resource = optionalText(json, "resource");
    record.idResource = optionalInt(json, "id_resource");
    record.description = optionalText(json, "description");
    record.priority = optionalText(json, "priority");
    record.share = optionalInt(json, "share");
    record.state = optionalText(json, "state");
    record.dateClose = optionalText(json, "date_close");
    record.isnotModifiable = optionalInt(json, "isnot_modifiable");
    record.ordre = optionalInt(json, "ordre");
    record.resourceName = optionalText(json, "resource_name");
    record.name = optionalText(json, "name");
    record.note = optionalText(json, "note");
    // An absent list becomes an empty one, so code that walks the entries needs no check for none.
    record.lstCaseHistory = recordList<CaseHistory>(json, "lstCaseHistory", &CaseHistory::fromJson)
                                .value_or(QList<CaseHistory>());
    record.lstDocuments = recordList<Document>(json, "lstDocuments", &Document::fromJson)
                              .value_or(QList<Document>());
    return record;
}

Json Case::toJson() const
{
    using JsonWrite::orNull;
    // The base class supplies the shared keys first; a field added to this class needs a line both
    // here and in fromJson.
    Json json = MotherObject::toJson();
    json["id_type"] = orNull(idType);
    json["resource"] = orNull(resource);
    json["id_resource"] = orNull(idResource);
    json["description"] = orNull(description);
    json["priority"] = orNull(priority);
    json["share"] = orNull(share);
    json["state"] = orNull(state);
    json["date_close"] = orNull(dateClose);
    json["isnot_modifiable"] = orNull(isnotModifiable);
    json["ordre"] = orNull(ordre);
    json["resource_name"] = orNull(resourceName);
    json["name"] = orNull(name);
    json["note"] = orNull(note);
    return json;
}

Case Case::copyWith(const Changes& changes) const
{
    // Starts from a full copy, so fields that Changes does not list, such as note and idType,
    // carry over unchanged.
    Case copy = *this;
    // Since none means "keep", copyWith cannot clear a field back to none; that has to be done on
    // the copy itself.
    replaceWhenGiven(copy.description, changes.description);
    replaceWhenGiven(copy.id, changes.id);
    replaceWhenGiven(copy.isDeleted, changes.isDeleted);
    replaceWhenGiven(copy.name, changes.name);
    replaceWhenGiven(copy.priority, changes.priority);
    replaceWhenGiven(copy.state, changes.state);
    replaceWhenGiven(copy.updateDate, changes.updateDate);
    return copy;
}

QVariant Case::member(const QString& memberName) const
{
    // Names are matched exactly and are the C++ member names, not the JSON keys: "idType" is found
    // here, "id_type" is not.
    if (memberName == QLatin1String("description"))
        return optionalVariant(description);
    if (memberName == QLatin1String("idType"))
        return optionalVariant(idType);
    if (memberName == QLatin1String("name"))
        return optionalVariant(name);
    if (memberName == QLatin1String("note"))
        return optionalVariant(note);
    if (memberName == QLatin1String("resource"))
        return optionalVariant(resource);
    // Fields without a branch above, priority and state among them, are passed to the base class
    // like any unknown name.
    return MotherObject::member(memberName);
}

/*
 * Moves a document between its JSON row and memory and gives its fields by name. fromJson reads
 * the base columns itself together with the document's own, while toJson takes the base keys from
 * MotherObject and adds the rest. A new column therefore needs a line in both, and one in member
 * if it must be reachable by name.
 */
#include "data/models/document.h"

#include "data/models/json_readers.h"

using namespace JsonRead;

Document Document::fromJson(const Json& json)
{
    Document document;
    document.id = optionalInt(json, "id");
    document.idClient = intOr(json, "id_client", 0);
    document.isDeleted = optionalInt(json, "is_deleted");
    document.createDate = lenientDate(json, "create_date");
    document.updateDate = lenientDate(json, "update_date");
    document.useridCreate = optionalInt(json, "userid_create");
    document.idType = optionalInt(json, "id_type");
    document.idCategorie = optionalInt(json, "id_categorie");
    document.name = optionalText(json, "name");
    document.description = optionalText(json, "description");
    document.dateDocument = optionalText(json, "date_document");
    document.key = optionalText(json, "key");
    document.value = optionalText(json, "value");
    document.note = optionalText(json, "note");
    document.path = optionalText(json, "path");
    document.resource = optionalText(json, "resource");
    document.resourceName = optionalText(json, "resource_name");
    document.idResource = optionalInt(json, "id_resource");
    document.byteDocument = binary(json, "byte_document");
    return document;
}

Json Document::toJson() const
{
    using JsonWrite::orNull;
    Json json = MotherObject::toJson();
    json["id_type"] = orNull(idType);
    json["id_categorie"] = orNull(idCategorie);
    json["name"] = orNull(name);
    json["description"] = orNull(description);
    json["date_document"] = orNull(dateDocument);
    json["key"] = orNull(key);
    json["value"] = orNull(value);
    json["note"] = orNull(note);
    json["path"] = orNull(path);
    json["resource"] = orNull(resource);
    json["resource_name"] = orNull(resourceName);
    json["id_resource"] = orNull(idResource);
    json["byte_document"] = JsonWrite::base64OrNull(byteDocument);
    return json;
}

// The argument is assigned even when it is empty, so passing no value clears the flag instead of
// keeping the present one.
Document Document::copyWith(std::optional<int> newIsDeleted) const
{
    Document copy = *this;
    copy.isDeleted = newIsDeleted;
    return copy;
}

QString Document::getFullname() const
{
    // Only an absent name falls through to the description. A name that is present but empty wins:
    // name "" with description "Lease" gives "".
    return name.value_or(description.value_or(QString()));
}

// Names are matched exactly and in the C++ spelling, so "idType" is found here but the JSON key
// "id_type" is not. Own fields without a branch, such as path, end in the base lookup too.
QVariant Document::member(const QString& memberName) const
{
    if (memberName == QLatin1String("description"))
        return optionalVariant(description);
    if (memberName == QLatin1String("idType"))
        return optionalVariant(idType);
    if (memberName == QLatin1String("key"))
        return optionalVariant(key);
    if (memberName == QLatin1String("name"))
        return optionalVariant(name);
    if (memberName == QLatin1String("note"))
        return optionalVariant(note);
    if (memberName == QLatin1String("resource"))
        return optionalVariant(resource);
    if (memberName == QLatin1String("value"))
        return optionalVariant(value);
    return MotherObject::member(memberName);
}

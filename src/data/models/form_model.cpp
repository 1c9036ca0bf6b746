/*
 * Reads and writes forms and derives new rows from existing ones. fromMap replaces missing texts
 * and integers by defaults, so the form's own members are plain values that need no presence test.
 * toMap gives the form's own columns, and toJson joins them to the base ones. copyWith mixes three
 * sources: the caller's arguments, the optional Changes and the form itself.
 */
#include "data/models/form_model.h"

#include "data/models/json_readers.h"
#include "data/models/pure_helper.h"

using namespace JsonRead;

namespace {
// Only a missing key gives the present moment; a value that is there goes to the lenient reader.
// Each call takes the clock anew, so two missing dates in one row may differ slightly.
std::optional<QDateTime> dateOrNow(const Json& json, std::string_view key)
{
    return isMissing(json, key) ? QDateTime::currentDateTime() : lenientDate(json, key);
}
} // namespace

FormModel FormModel::fromMap(const Json& json)
{
    FormModel form;
    form.id = strictInt(json, "id");
    form.idClient = intOr(json, "id_client", 0);
    form.useridCreate = intOr(json, "userid_create", 0);
    form.isDeleted = intOr(json, "is_deleted", 0);
    form.createDate = dateOrNow(json, "create_date");
    form.updateDate = dateOrNow(json, "update_date");
    form.name = textOr(json, "name", {});
    form.description = textOr(json, "description", {});
    form.html = textOr(json, "html", QStringLiteral("<html>Empty form!!</html>"));
    // Kept as text, unlike the two dates above, and read strictly: a "date" of another JSON type
    // throws instead of being tolerated.
    form.date = isMissing(json, "date") ? PureHelper::now() : strictText(json, "date");
    form.idForm = intOr(json, "id_form", 0);
    form.idResource = intOr(json, "id_resource", 0);
    form.idCategory = intOr(json, "id_category", 0);
    form.resource = textOr(json, "resource", {});
    form.resourceName = textOr(json, "resource_name", {});
    form.key = textOr(json, "key", {});
    form.value = textOr(json, "value", {});
    form.note = textOr(json, "note", {});
    form.isnotModifiable = intOr(json, "isnot_modifiable", 0);
    form.ordre = intOr(json, "ordre", 0);
    form.share = intOr(json, "share", 0);
    form.alias = textOr(json, "alias", {});
    form.lang = textOr(json, "lang", {});
    return form;
}

Json FormModel::toMap() const
{
    using JsonWrite::text;
    Json json = Json::object();
    // The id is the one member here that may be absent, hence the null; the others always hold a
    // value.
    json["id"] = JsonWrite::orNull(id);
    json["name"] = text(name);
    json["description"] = text(description);
    json["html"] = text(html);
    json["date"] = text(date);
    json["id_form"] = idForm;
    json["id_resource"] = idResource;
    json["id_category"] = idCategory;
    json["resource"] = text(resource);
    json["resource_name"] = text(resourceName);
    json["key"] = text(key);
    json["value"] = text(value);
    json["note"] = text(note);
    json["isnot_modifiable"] = isnotModifiable;
    json["ordre"] = ordre;
    json["share"] = share;
    json["alias"] = text(alias);
    json["lang"] = text(lang);
    return json;
}

Json FormModel::toJson() const
{
    Json json = MotherObject::toJson();
    // Where both objects have a key, the value from toMap wins; base keys that toMap lacks stay.
    json.update(toMap());
    return json;
}

// Every member is copied first and the exceptions are then overwritten, so a member added to the
// class carries over unless it gets a line here.
FormModel FormModel::copyWith(const QDateTime& newCreateDate, const QString& newDate,
    const QString& newHtml, int signedInTenant, const Changes& changes) const
{
    FormModel copy = *this;
    copy.id = 0;
    copy.updateDate = QDateTime::currentDateTime();
    copy.createDate = newCreateDate;
    copy.date = newDate;
    copy.html = newHtml;
    // Falls back to the signed-in tenant, not to this form's: copying a form of tenant 3 while
    // signed in as 7 gives 7.
    copy.idClient = changes.idClient.value_or(signedInTenant);
    // Falls back to this form's idForm, not to its id. To fill a template with id 12, the caller
    // must give idForm 12, since the copy's own id is already 0.
    copy.idForm = changes.idForm.value_or(idForm);
    copy.idResource = changes.idResource.value_or(idResource);
    copy.resource = changes.resource.value_or(resource);
    copy.resourceName = changes.resourceName.value_or(resourceName);
    // Assigned without a fallback, as is useridCreate below: when not given, both become absent,
    // so neither the source's deleted flag nor its creator passes to the new row.
    copy.isDeleted = changes.isDeleted;
    copy.useridCreate = changes.useridCreate;
    return copy;
}

// With nothing given, the copy belongs to signedInTenant and keeps this form's template and owner.
FormModel FormModel::copyWith(const QDateTime& newCreateDate, const QString& newDate,
    const QString& newHtml, int signedInTenant) const
{
    return copyWith(newCreateDate, newDate, newHtml, signedInTenant, Changes());
}

// These members are plain texts, so an unset one comes back as an empty text. Others, html among
// them, are left to the base lookup.
QVariant FormModel::member(const QString& memberName) const
{
    if (memberName == QLatin1String("alias"))
        return alias;
    if (memberName == QLatin1String("key"))
        return key;
    if (memberName == QLatin1String("name"))
        return name;
    if (memberName == QLatin1String("note"))
        return note;
    if (memberName == QLatin1String("resource"))
        return resource;
    if (memberName == QLatin1String("value"))
        return value;
    return MotherObject::member(memberName);
}

/*
 * Carries a contact's values into the edit forms and back out as JSON for saving. The two of()
 * functions split the contact into texts and selections; ContactSaveKeys turns these into the keys
 * that a form may change, and saveObject lays those keys over the whole contact. Missing texts
 * become empty, while missing selections stay distinct and are written as null, except the birth
 * date.
 */
#include "presentation/widgets/record/contact_form_values.h"

#include "data/models/contact.h"
#include "data/models/pure_helper.h"
#include "data/providers/reference_data_notifier.h"

#include <nlohmann/json.hpp>

namespace {
Json textOrNull(const std::optional<QString>& text)
{
    return text ? Json(text->toStdString()) : Json(nullptr);
}

Json idOrNull(const std::optional<int>& id)
{
    return id ? Json(*id) : Json(nullptr);
}

// Ids and names are written separately: a site id of 4 that the reference data cannot resolve
// gives 4 for "id_site" and null for "site". All four keys are set in every case, so a cleared
// room also overwrites the old one when merged.
void writeLocation(
    Json& keys, const ContactSelections& selections, const ReferenceDataNotifier* referenceData)
{
    std::optional<QString> site;
    std::optional<QString> local;
    if (referenceData && selections.siteId) {
        if (const std::optional<Site> found = referenceData->getSiteById(*selections.siteId))
            site = found->name;
    }
    if (referenceData && selections.localId) {
        if (const std::optional<Local> found = referenceData->getLocalById(*selections.localId))
            local = found->name;
    }
    keys["id_site"] = idOrNull(selections.siteId);
    keys["site"] = textOrNull(site);
    keys["id_local"] = idOrNull(selections.localId);
    keys["local"] = textOrNull(local);
}

QString contactOrEmpty(const std::optional<QString>& text)
{
    return text.value_or(QString());
}
} // namespace

ContactSelections ContactSelections::of(const Contact& contact)
{
    ContactSelections selections;
    selections.status = contact.status;
    selections.sex = contact.sex;
    if (contact.ddn) {
        // A date that is missing or cannot be parsed leaves the birth date unset; the time of day
        // is dropped.
        if (const std::optional<QDateTime> date = PureHelper::parseDate(*contact.ddn))
            selections.birthDate = date->date();
    }
    selections.siteId = contact.idSite;
    selections.localId = contact.idLocal;
    return selections;
}

ContactTexts ContactTexts::of(const Contact& contact)
{
    // Filled by position, so the order must follow the members of ContactTexts.
    return ContactTexts { contactOrEmpty(contact.chartno), contactOrEmpty(contact.lastname),
        contactOrEmpty(contact.firstname), contactOrEmpty(contact.phone),
        contactOrEmpty(contact.email), contactOrEmpty(contact.street), contactOrEmpty(contact.city),
        contactOrEmpty(contact.postalCode), contactOrEmpty(contact.province),
        contactOrEmpty(contact.country), contactOrEmpty(contact.note) };
}

Json ContactSaveKeys::contactCard(const ContactTexts& texts, const ContactSelections& selections,
    const ReferenceDataNotifier* referenceData)
{
    Json location = ContactSaveKeys::location(selections, referenceData);
    Json keys = Json::object();
    keys["chartno"] = texts.chartno.toStdString();
    keys["status"] = textOrNull(selections.status);
    keys["lastname"] = texts.lastname.toStdString();
    keys["firstname"] = texts.firstname.toStdString();
    keys["sex"] = textOrNull(selections.sex);
    // 5 March 1990 is written as "1990-03-05". An unset date becomes an empty text and not null,
    // unlike the status and the sex.
    keys["ddn"] = selections.birthDate
        ? selections.birthDate->toString(QStringLiteral("yyyy-MM-dd")).toStdString()
        : std::string();
    keys["phone"] = texts.phone.toStdString();
    keys["email"] = texts.email.toStdString();
    keys["street"] = texts.street.toStdString();
    keys["city"] = texts.city.toStdString();
    keys["postal_code"] = texts.postalCode.toStdString();
    keys["province"] = texts.province.toStdString();
    keys["country"] = texts.country.toStdString();
    // The location is built by the same code as for a save of the location alone, then copied key
    // by key, so the two kinds of save cannot differ in it.
    for (const char* key : { "id_site", "site", "id_local", "local" })
        keys[key] = location[key];
    keys["note"] = texts.note.toStdString();
    return keys;
}

Json ContactSaveKeys::location(
    const ContactSelections& selections, const ReferenceDataNotifier* referenceData)
{
    // The result holds nothing but the location keys, so merging it leaves the contact's texts and
    // other choices as they were.
    Json keys = Json::object();
    writeLocation(keys, selections, referenceData);
    return keys;
}

Json ContactSaveKeys::saveObject(
    const Contact& contact, const Json& keys, const std::optional<QByteArray>& photo)
{
    // Starting from the full contact keeps every value that `keys` does not name. A null in `keys`
    // counts as a value: it replaces the old one and does not remove the key.
    Json object = contact.toJson();
    for (const auto& [key, value] : keys.items())
        object[key] = value;
    // Without a photo, "byte_photos" stays as the contact and `keys` left it. The bytes are
    // written as Base64 because a JSON text cannot hold raw binary data.
    if (photo)
        object["byte_photos"] = photo->toBase64().toStdString();
    return object;
}

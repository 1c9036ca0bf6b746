/*
 * Converts one participant of an appointment between JSON and its fields. Rdv calls fromJson for
 * each entry of its list and writes the entries back inside its own object. The class does not
 * derive from MotherObject, so it reads, writes and looks up its base-like keys itself; the
 * include of that header serves optionalVariant. Every field is optional, which lets an absent
 * value return to the server as null.
 */
#include "data/models/rdv_contact.h"

#include "data/models/json_readers.h"
#include "data/models/mother_object.h"

using namespace JsonRead;

RdvContact RdvContact::fromJson(const Json& json)
{
    RdvContact contact;
    contact.id = truncatedInt(json, "id");
    // Optional here, whereas the appointment itself requires its "id_client"; a participant
    // without one is still accepted.
    contact.idClient = truncatedInt(json, "id_client");
    contact.idRdv = truncatedInt(json, "id_rdv");
    contact.idStatus = truncatedInt(json, "id_status");
    contact.idContact = truncatedInt(json, "id_contact");
    contact.idList = truncatedInt(json, "id_list");
    // A value that is present but not a text throws, and the exception leaves Rdv::fromJson too,
    // so the whole appointment fails.
    contact.typeContact = optionalText(json, "type_contact");
    contact.contactName = optionalText(json, "contact_name");
    contact.sitePosition = optionalText(json, "site_position");
    contact.isAnonyme = truncatedInt(json, "is_anonyme");
    contact.isCancelled = truncatedInt(json, "is_cancelled");
    // No default of 0: an absent flag stays distinct from a flag that was sent as 0.
    contact.isDeleted = truncatedInt(json, "is_deleted");
    contact.hourStatus1 = optionalText(json, "hour_status_1");
    contact.hourStatus2 = optionalText(json, "hour_status_2");
    contact.hourStatus3 = optionalText(json, "hour_status_3");
    contact.hourStatus4 = optionalText(json, "hour_status_4");
    contact.hourStatus5 = optionalText(json, "hour_status_5");
    contact.updateDate = strictDate(json, "update_date");
    contact.createDate = strictDate(json, "create_date");
    return contact;
}

Json RdvContact::toJson() const
{
    using JsonWrite::orNull;
    Json json = Json::object();
    // Written as null when absent, not as 0, so a participant without an id does not appear to
    // have one.
    json["id"] = orNull(id);
    json["id_client"] = orNull(idClient);
    json["id_rdv"] = orNull(idRdv);
    json["id_status"] = orNull(idStatus);
    json["id_contact"] = orNull(idContact);
    json["id_list"] = orNull(idList);
    json["type_contact"] = orNull(typeContact);
    json["contact_name"] = orNull(contactName);
    json["site_position"] = orNull(sitePosition);
    json["is_anonyme"] = orNull(isAnonyme);
    json["is_cancelled"] = orNull(isCancelled);
    json["is_deleted"] = orNull(isDeleted);
    json["hour_status_1"] = orNull(hourStatus1);
    json["hour_status_2"] = orNull(hourStatus2);
    json["hour_status_3"] = orNull(hourStatus3);
    json["hour_status_4"] = orNull(hourStatus4);
    json["hour_status_5"] = orNull(hourStatus5);
    json["update_date"] = JsonWrite::isoDateOrNull(updateDate);
    json["create_date"] = JsonWrite::isoDateOrNull(createDate);
    return json;
}

QVariant RdvContact::member(const QString& name) const
{
    if (name == QLatin1String("id"))
        return optionalVariant(id);
    if (name == QLatin1String("idClient"))
        return optionalVariant(idClient);
    if (name == QLatin1String("isDeleted"))
        return optionalVariant(isDeleted);
    // There is no base lookup to fall back on, so other fields, contactName included, cannot be
    // read by name.
    return {};
}

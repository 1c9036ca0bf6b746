#include "data/models/rdv.h"

#include "data/models/json_readers.h"

using namespace JsonRead;

Rdv Rdv::fromJson(const Json& json)
{
    Rdv rdv;
    rdv.id = truncatedInt(json, "id");
    rdv.idClient = requiredTruncatedInt(json, "id_client");
    rdv.isDeleted = truncatedInt(json, "is_deleted");
    rdv.updateDate = strictDate(json, "update_date");
    rdv.createDate = strictDate(json, "create_date");
    rdv.useridCreate = truncatedInt(json, "userid_create");
    rdv.idSite = truncatedInt(json, "id_site");
    rdv.idType = truncatedInt(json, "id_type");
    rdv.statusRdv = textOr(json, "status_rdv", QStringLiteral("S/O"));
    rdv.typeRdv = textOr(json, "type_rdv", {});
    rdv.startTime = textOr(json, "start_time", {});
    rdv.endTime = textOr(json, "end_time", {});
    rdv.time = requiredTruncatedInt(json, "time");
    rdv.dateRdv = textOr(json, "date_rdv", {});
    rdv.reason = optionalText(json, "reason");
    rdv.note = optionalText(json, "note");
    rdv.color = optionalText(json, "color");
    rdv.urgency = optionalBool(json, "urgency");
    rdv.priority = optionalText(json, "priority");
    rdv.isConfidential = truncatedInt(json, "is_confidential");
    rdv.password = optionalText(json, "password");
    rdv.key = optionalText(json, "key");
    rdv.value = optionalText(json, "value");
    rdv.site = optionalText(json, "site");
    rdv.local = optionalText(json, "local");
    rdv.profName = textOr(json, "prof_name", {});
    rdv.idProf = truncatedInt(json, "id_prof");
    rdv.customerName = textOr(json, "customer_name", {});
    rdv.idCustomer = truncatedInt(json, "id_customer");
    rdv.customerAddress = textOr(json, "customer_address", {});
    rdv.idItem = truncatedInt(json, "id_item");
    rdv.itemName = textOr(json, "item_name", {});
    rdv.idBill = truncatedInt(json, "id_bill");
    rdv.billName = textOr(json, "bill_name", {});
    rdv.mailSent = truncatedInt(json, "mail_sent");
    rdv.customerDdn = textOr(json, "customer_ddn", {});
    rdv.lstRdvContacts = recordList<RdvContact>(json, "lstRdvContacts", &RdvContact::fromJson);
    return rdv;
}

Json Rdv::toJson() const
{
    using JsonWrite::orNull;
    using JsonWrite::text;
    Json json = Json::object();
    writeIsoBaseKeys(json);
    json["id_site"] = orNull(idSite);
    json["id_type"] = orNull(idType);
    json["status_rdv"] = statusRdv.isNull() ? Json(nullptr) : text(statusRdv);
    json["type_rdv"] = text(typeRdv);
    json["start_time"] = text(startTime);
    json["end_time"] = text(endTime);
    json["time"] = time;
    json["date_rdv"] = text(dateRdv);
    json["reason"] = orNull(reason);
    json["note"] = orNull(note);
    json["color"] = orNull(color);
    json["urgency"] = orNull(urgency);
    json["priority"] = orNull(priority);
    json["is_confidential"] = orNull(isConfidential);
    json["password"] = orNull(password);
    json["key"] = orNull(key);
    json["value"] = orNull(value);
    json["local"] = orNull(local);
    json["site"] = orNull(site);
    json["prof_name"] = text(profName);
    json["id_prof"] = orNull(idProf);
    json["customer_name"] = text(customerName);
    json["id_customer"] = orNull(idCustomer);
    json["customer_address"] = text(customerAddress);
    json["id_item"] = orNull(idItem);
    json["item_name"] = text(itemName);
    json["id_bill"] = orNull(idBill);
    json["bill_name"] = orNull(billName);
    json["mail_sent"] = orNull(mailSent);
    json["customer_ddn"] = text(customerDdn);
    json["lstRdvContacts"] = lstRdvContacts ? JsonWrite::array(*lstRdvContacts) : Json(nullptr);
    return json;
}

Rdv Rdv::copyWith(const QString& newDateRdv, const QString& newEndTime, const QString& newStartTime,
    int newTime) const
{
    Rdv copy = *this;
    copy.dateRdv = newDateRdv;
    copy.endTime = newEndTime;
    copy.startTime = newStartTime;
    copy.time = newTime;
    return copy;
}

QVariant Rdv::member(const QString& name) const
{
    if (name == QLatin1String("color"))
        return optionalVariant(color);
    if (name == QLatin1String("idSite"))
        return optionalVariant(idSite);
    if (name == QLatin1String("idType"))
        return optionalVariant(idType);
    if (name == QLatin1String("key"))
        return optionalVariant(key);
    if (name == QLatin1String("note"))
        return optionalVariant(note);
    if (name == QLatin1String("value"))
        return optionalVariant(value);
    return MotherObject::member(name);
}

/*
 * Converts an appointment between its JSON row and its fields, makes moved copies of it, and
 * exposes some fields by name. While reading, textNoted records in absentTexts which defaulted
 * texts the row lacked; toJson consults that list to write null again instead of an empty text.
 * The list travels with copies, so a read, copyWith and write sequence leaves the untouched gaps
 * as they were. Participants are read and written by RdvContact within the same object.
 */
#include "data/models/rdv.h"

#include "data/models/json_readers.h"

using namespace JsonRead;

namespace {
// A text with a default, noting the key when the row leaves it absent or null.
QString textNoted(const Json& json, const char* key, QStringList& absent)
{
    // Only an absent or null key is noted. A key sent as "" is not, which is how toJson can later
    // tell the two apart, as both leave an empty text in the field.
    if (isMissing(json, key))
        absent << QString::fromLatin1(key);
    return textOr(json, key, {});
}
} // namespace

Rdv Rdv::fromJson(const Json& json)
{
    Rdv rdv;
    rdv.id = truncatedInt(json, "id");
    rdv.idClient = requiredTruncatedInt(json, "id_client");
    // Left as none when absent, unlike Period, so that it is written back as null rather than 0.
    rdv.isDeleted = truncatedInt(json, "is_deleted");
    rdv.updateDate = strictDate(json, "update_date");
    rdv.createDate = strictDate(json, "create_date");
    rdv.useridCreate = truncatedInt(json, "userid_create");
    rdv.idSite = truncatedInt(json, "id_site");
    rdv.idType = truncatedInt(json, "id_type");
    // Not noted in absentTexts: a row without a status takes "S/O" and is written with that text.
    rdv.statusRdv = textOr(json, "status_rdv", QStringLiteral("S/O"));
    rdv.typeRdv = textNoted(json, "type_rdv", rdv.absentTexts);
    rdv.startTime = textNoted(json, "start_time", rdv.absentTexts);
    rdv.endTime = textNoted(json, "end_time", rdv.absentTexts);
    // Read as sent, not derived from the start and end times.
    rdv.time = requiredTruncatedInt(json, "time");
    rdv.dateRdv = textNoted(json, "date_rdv", rdv.absentTexts);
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
    rdv.profName = textNoted(json, "prof_name", rdv.absentTexts);
    rdv.idProf = truncatedInt(json, "id_prof");
    rdv.customerName = textNoted(json, "customer_name", rdv.absentTexts);
    rdv.idCustomer = truncatedInt(json, "id_customer");
    rdv.customerAddress = textNoted(json, "customer_address", rdv.absentTexts);
    rdv.idItem = truncatedInt(json, "id_item");
    rdv.itemName = textNoted(json, "item_name", rdv.absentTexts);
    rdv.idBill = truncatedInt(json, "id_bill");
    // An optional field keeps its own absence, so it needs no entry in absentTexts.
    rdv.billName = optionalText(json, "bill_name");
    rdv.mailSent = truncatedInt(json, "mail_sent");
    rdv.customerDdn = textNoted(json, "customer_ddn", rdv.absentTexts);
    rdv.lstRdvContacts = recordList<RdvContact>(json, "lstRdvContacts", &RdvContact::fromJson);
    return rdv;
}

Json Rdv::toJson() const
{
    using JsonWrite::orNull;
    // Null needs both conditions: the text is empty now and its key was noted at reading. With
    // "item_name" null in the row, an untouched itemName is written as null; once set to "Exam" it
    // is written as "Exam", although the key is still in the list. An appointment built in code
    // has an empty list, so its empty texts are not turned into null here. The key passed must be
    // spelled as in fromJson, or the match fails.
    const auto text = [this](const char* jsonKey, const QString& written) {
        return written.isEmpty() && absentTexts.contains(QLatin1String(jsonKey))
            ? Json(nullptr)
            : JsonWrite::text(written);
    };
    Json json = Json::object();
    writeIsoBaseKeys(json);
    json["id_site"] = orNull(idSite);
    json["id_type"] = orNull(idType);
    // Tests isNull, not isEmpty: a null QString means no status, whereas an empty but non-null one
    // is still written as a text.
    json["status_rdv"] = statusRdv.isNull() ? Json(nullptr) : JsonWrite::text(statusRdv);
    json["type_rdv"] = text("type_rdv", typeRdv);
    json["start_time"] = text("start_time", startTime);
    json["end_time"] = text("end_time", endTime);
    json["time"] = time;
    json["date_rdv"] = text("date_rdv", dateRdv);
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
    json["prof_name"] = text("prof_name", profName);
    json["id_prof"] = orNull(idProf);
    json["customer_name"] = text("customer_name", customerName);
    json["id_customer"] = orNull(idCustomer);
    json["customer_address"] = text("customer_address", customerAddress);
    json["id_item"] = orNull(idItem);
    json["item_name"] = text("item_name", itemName);
    json["id_bill"] = orNull(idBill);
    json["bill_name"] = orNull(billName);
    json["mail_sent"] = orNull(mailSent);
    json["customer_ddn"] = text("customer_ddn", customerDdn);
    // Keeps a missing list (null) distinct from an empty one ([]), matching what fromJson stored.
    json["lstRdvContacts"] = lstRdvContacts ? JsonWrite::array(*lstRdvContacts) : Json(nullptr);
    return json;
}

// The end time comes before the start time, and both are QString, so swapped arguments still
// compile. Nothing is checked or computed: a move to 09:00-09:30 must also pass 30 as newTime.
Rdv Rdv::copyWith(const QString& newDateRdv, const QString& newEndTime, const QString& newStartTime,
    int newTime) const
{
    // A full copy keeps the id, the participants and absentTexts, so the result still stands for
    // the same row.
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
    // Fields not listed above, such as dateRdv, are unknown to the base too and give an invalid
    // QVariant. "getFullname" is answered there with the customer's name.
    return MotherObject::member(name);
}

/*
 * Converts a reminder to and from JSON and applies edits to a copy. The name is derived data:
 * fromJson and copyWith each set it from the subject as a step of their own, so code that assigns
 * `subject` directly must also set `name`. The two directions are not symmetrical, since fromJson
 * reads the creation and update dates and toJson writes neither; a reminder written and read back
 * loses them.
 */
#include "data/models/reminder.h"

#include "data/models/copy_rules.h"
#include "data/models/json_readers.h"

using namespace JsonRead;

// Reads the shared keys itself instead of calling readBase, which skips the dates and
// "userid_create".
Reminder Reminder::fromJson(const Json& json)
{
    Reminder r;
    r.id = intFromText(json, "id").value_or(0);
    r.idClient = intFromText(json, "id_client").value_or(0);
    r.isDeleted = intFromText(json, "is_deleted");
    r.useridCreate = intFromText(json, "userid_create");
    // A text that is no ISO-8601 date throws here and fails this reminder. When ReferenceData is
    // reading a list, that costs the one row and not the bundle.
    r.createDate = strictDate(json, "create_date");
    r.updateDate = strictDate(json, "update_date");
    r.subject = optionalText(json, "subject");
    // Must follow the reading of the subject. A "name" key in the JSON is not looked at.
    r.name = r.subject;
    r.color = optionalText(json, "color");
    r.idType = intFromText(json, "id_type");
    r.idSite = intFromText(json, "id_site");
    r.idResourceConcerned = intFromText(json, "id_resource_concerned");
    r.idResourceLinked = intFromText(json, "id_resource_linked");
    r.displayAlert = intFromText(json, "displayalert");
    r.sendEmail = intFromText(json, "sendemail");
    r.acknowledgeReminder = intFromText(json, "acknowledgereminder");
    r.remindEveryDay = intFromText(json, "remindeveryday");
    r.ordre = intFromText(json, "ordre");
    r.isSended = intFromText(json, "is_sended");
    // Several keys differ by little but hold different kinds of value: "sendemail_linked" and
    // "email_linked_sent" are integers, while "email_linked" is a text. Mixing them up changes
    // which reader applies, and the text reader throws on a number.
    r.sendEmailLinked = intFromText(json, "sendemail_linked");
    r.sendSmsConcerned = intFromText(json, "sendsms_concerned");
    r.sendSmsLinked = intFromText(json, "sendsms_linked");
    r.emailConcernedSent = intFromText(json, "email_concerned_sent");
    r.emailLinkedSent = intFromText(json, "email_linked_sent");
    r.smsConcernedSent = intFromText(json, "sms_concerned_sent");
    r.smsLinkedSent = intFromText(json, "sms_linked_sent");
    r.resourceConcernedType = optionalText(json, "resource_concerned_type");
    r.resourceNameConcerned = optionalText(json, "resource_name_concerned");
    r.resourceLinkedType = optionalText(json, "resource_linked_type");
    r.resourceNameLinked = optionalText(json, "resource_name_linked");
    r.email = optionalText(json, "email");
    r.reminderDate = optionalText(json, "reminderdate");
    // The key "remindertime" is held in the member `time`; toJson maps it back.
    r.time = optionalText(json, "remindertime");
    r.note = optionalText(json, "note");
    r.key = optionalText(json, "key");
    r.value = optionalText(json, "value");
    r.emailLinked = optionalText(json, "email_linked");
    r.smsConcerned = optionalText(json, "sms_concerned");
    r.smsLinked = optionalText(json, "sms_linked");
    return r;
}

Json Reminder::toJson() const
{
    using JsonWrite::orNull;
    // Starts from an empty object and not from ReferenceItem::toJson, which would add a "name"
    // key.
    Json json = Json::object();
    // An absent id is written as 0, where the base class writes null.
    json["id"] = id.value_or(0);
    json["id_client"] = idClient;
    json["id_type"] = orNull(idType);
    json["id_site"] = orNull(idSite);
    json["subject"] = orNull(subject);
    json["resource_concerned_type"] = orNull(resourceConcernedType);
    json["resource_name_concerned"] = orNull(resourceNameConcerned);
    json["id_resource_concerned"] = orNull(idResourceConcerned);
    json["resource_linked_type"] = orNull(resourceLinkedType);
    json["resource_name_linked"] = orNull(resourceNameLinked);
    json["id_resource_linked"] = orNull(idResourceLinked);
    json["displayalert"] = orNull(displayAlert);
    json["sendemail"] = orNull(sendEmail);
    json["email"] = orNull(email);
    json["acknowledgereminder"] = orNull(acknowledgeReminder);
    json["remindeveryday"] = orNull(remindEveryDay);
    json["reminderdate"] = orNull(reminderDate);
    json["remindertime"] = orNull(time);
    json["note"] = orNull(note);
    json["key"] = orNull(key);
    json["value"] = orNull(value);
    json["ordre"] = orNull(ordre);
    json["is_sended"] = orNull(isSended);
    json["sendemail_linked"] = orNull(sendEmailLinked);
    json["email_linked"] = orNull(emailLinked);
    json["sms_concerned"] = orNull(smsConcerned);
    json["sms_linked"] = orNull(smsLinked);
    json["sendsms_concerned"] = orNull(sendSmsConcerned);
    json["sendsms_linked"] = orNull(sendSmsLinked);
    json["email_concerned_sent"] = orNull(emailConcernedSent);
    json["email_linked_sent"] = orNull(emailLinkedSent);
    json["sms_concerned_sent"] = orNull(smsConcernedSent);
    json["sms_linked_sent"] = orNull(smsLinkedSent);
    json["color"] = orNull(color);
    json["is_deleted"] = orNull(isDeleted);
    json["userid_create"] = orNull(useridCreate);
    return json;
}

Reminder Reminder::copyWith(const Changes& changes) const
{
    Reminder copy = *this;
    // An absent change keeps the copied value, so a member cannot be set back to none here.
    // Changes holding only acknowledgeReminder = 1 alter that member and leave the note, the date
    // and the rest as they were; to blank a note, pass an empty text.
    replaceWhenGiven(copy.acknowledgeReminder, changes.acknowledgeReminder);
    replaceWhenGiven(copy.idResourceConcerned, changes.idResourceConcerned);
    replaceWhenGiven(copy.idResourceLinked, changes.idResourceLinked);
    replaceWhenGiven(copy.idSite, changes.idSite);
    replaceWhenGiven(copy.idType, changes.idType);
    replaceWhenGiven(copy.isDeleted, changes.isDeleted);
    replaceWhenGiven(copy.note, changes.note);
    replaceWhenGiven(copy.reminderDate, changes.reminderDate);
    replaceWhenGiven(copy.resourceConcernedType, changes.resourceConcernedType);
    replaceWhenGiven(copy.resourceLinkedType, changes.resourceLinkedType);
    replaceWhenGiven(copy.resourceNameConcerned, changes.resourceNameConcerned);
    replaceWhenGiven(copy.resourceNameLinked, changes.resourceNameLinked);
    replaceWhenGiven(copy.subject, changes.subject);
    replaceWhenGiven(copy.time, changes.time);
    // Must come after the subject is replaced: changing "Call" to "Visit" gives the name "Visit"
    // too. It runs even when no subject is given, so a name that had been set apart from the
    // subject is overwritten.
    copy.name = copy.subject;
    return copy;
}

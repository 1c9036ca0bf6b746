#pragma once

#include "data/models/reference_item.h"

// A dated note to self: a subject, a day and a time, the record it concerns and a record
// linked to it. Its name is always its subject. The notification fields are carried unchanged.
class Reminder : public ReferenceItem
{
public:
    // The members that copyWith may replace; an absent one keeps the copied value.
    struct Changes
    {
        std::optional<int> acknowledgeReminder {};
        std::optional<int> idResourceConcerned {};
        std::optional<int> idResourceLinked {};
        std::optional<int> idSite {};
        std::optional<int> idType {};
        std::optional<int> isDeleted {};
        std::optional<QString> note {};
        std::optional<QString> reminderDate {};
        std::optional<QString> resourceConcernedType {};
        std::optional<QString> resourceLinkedType {};
        std::optional<QString> resourceNameConcerned {};
        std::optional<QString> resourceNameLinked {};
        std::optional<QString> subject {};
        std::optional<QString> time {};
    };

    Reminder() { id = 0; }

    // The Type chosen as subject.
    std::optional<int> idType;
    std::optional<int> idSite;
    std::optional<QString> subject;
    // Kind, display name and id of the record the reminder concerns.
    std::optional<QString> resourceConcernedType;
    std::optional<QString> resourceNameConcerned;
    std::optional<int> idResourceConcerned;
    // Kind, display name and id of the linked record.
    std::optional<QString> resourceLinkedType;
    std::optional<QString> resourceNameLinked;
    std::optional<int> idResourceLinked;
    std::optional<int> displayAlert;
    std::optional<int> sendEmail;
    std::optional<QString> email;
    // 1 once dealt with; 0 or none while still to do.
    std::optional<int> acknowledgeReminder;
    std::optional<int> remindEveryDay;
    // "yyyy-MM-dd".
    std::optional<QString> reminderDate;
    // "HH:mm".
    std::optional<QString> time;
    std::optional<QString> note;
    std::optional<QString> key;
    std::optional<QString> value;
    std::optional<int> ordre;
    std::optional<int> isSended;
    std::optional<int> sendEmailLinked;
    std::optional<QString> emailLinked;
    std::optional<QString> smsConcerned;
    std::optional<QString> smsLinked;
    std::optional<int> sendSmsConcerned;
    std::optional<int> sendSmsLinked;
    std::optional<int> emailConcernedSent;
    std::optional<int> emailLinkedSent;
    std::optional<int> smsConcernedSent;
    std::optional<int> smsLinkedSent;

    // Integers are read from their text form ("id" and "id_client" 0 when absent or
    // unreadable, the others none); texts must be texts; dates must be ISO-8601 texts.
    // No key is required. Throws JsonTypeError.
    static Reminder fromJson(const Json& json);
    // Exactly its 36 keys, absent values as null; no dates and no name.
    Json toJson() const override;
    // Each given value replaces its member; the name follows the subject.
    Reminder copyWith(const Changes& changes) const;

    QString className() const override { return QStringLiteral("Reminder"); }
};

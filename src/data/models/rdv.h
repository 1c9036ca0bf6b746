#pragma once

#include "data/models/mother_object.h"
#include "data/models/rdv_contact.h"

#include <QList>
#include <QStringList>

// An appointment: customers booked with professionals on a day, from a start to an end time.
// Status, type, site and room travel by name.
class Rdv : public MotherObject
{
public:
    std::optional<int> idSite;
    std::optional<int> idType;
    // The name of a Status; "S/O" when none was sent. A null text (no status chosen) is written
    // as null.
    QString statusRdv = QStringLiteral("S/O");
    // The name of a Type.
    QString typeRdv;
    // "HH:mm" or "HH:mm:ss".
    QString startTime;
    QString endTime;
    // Duration in minutes.
    int time = 0;
    // "yyyy-MM-dd".
    QString dateRdv;
    std::optional<QString> reason;
    std::optional<QString> note;
    // "#RRGGBB", copied from the chosen Type.
    std::optional<QString> color;
    std::optional<bool> urgency;
    std::optional<QString> priority;
    std::optional<int> isConfidential;
    // Carried to the server as is; never shown, logged or read by name.
    std::optional<QString> password;
    // The customer's phone.
    std::optional<QString> key;
    // The customer's e-mail address.
    std::optional<QString> value;
    std::optional<QString> local;
    std::optional<QString> site;
    QString profName;
    std::optional<int> idProf;
    QString customerName;
    std::optional<int> idCustomer;
    QString customerAddress;
    std::optional<int> idItem;
    QString itemName;
    std::optional<int> idBill;
    std::optional<QString> billName;
    std::optional<int> mailSent;
    QString customerDdn;
    // None when the row had no participant list, which differs from an empty list.
    std::optional<QList<RdvContact>> lstRdvContacts;
    // The keys of the texts with a default that the row left absent or null: while such a text
    // stays empty it is written back as null, so that saving a moved appointment changes none
    // of the keys the move does not touch.
    QStringList absentTexts;

    // "id_client" and "time" are required numbers; numbers are cut toward zero, booleans must be
    // booleans, dates strict ISO-8601; a missing text takes its default ("bill_name" stays
    // none). A bad participant fails
    // the appointment. Throws JsonTypeError.
    static Rdv fromJson(const Json& json);
    // All 37 keys, absent values as null, dates as ISO-8601.
    Json toJson() const override;
    // The same appointment moved or resized: a new day, times and duration.
    Rdv copyWith(
        const QString& dateRdv, const QString& endTime, const QString& startTime, int time) const;

    QString getFullname() const override { return customerName; }
    QString className() const override { return QStringLiteral("Rdv"); }
    QVariant member(const QString& name) const override;
};

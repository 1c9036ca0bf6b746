#pragma once

#include "data/models/contact.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The plain rules of the appointment dialog's clients: what their details show, how full records
// read from the server take the place of provisional ones, and what a quick edit saves.
namespace ClientRules {

// Street, city, province and postal code, those present and not empty, joined by ", ".
QString addressText(const Contact& client);

// The date of birth of a "ddn" text: the text cut at its first "." and read as a date; none when
// empty or unreadable.
std::optional<QDate> birthDate(const std::optional<QString>& ddn);

// `current` with each client whose id is among `fetched` replaced by that record, in the order of
// `current`: clients that could not be read stay, and clients added or removed since the read was
// started stay added or removed.
QList<Contact> mergeFullContacts(QList<Contact> current, const QList<Contact>& fetched);

// The three sexes as (stored value, label in `language`): "female", "male", "other".
QList<std::pair<QString, QString>> sexChoices(const QString& language);

// What the quick edit changes in a contact; the texts are saved as typed.
struct QuickEditValues
{
    QString lastname;
    QString firstname;
    // The chosen value, or the stored one when none of the three was picked.
    std::optional<QString> sex;
    std::optional<QDate> birthDate;
    QString phone;
    QString email;
    QString street;
    QString city;
    QString province;
    QString note;
};

// The contact's full JSON map with the edited keys set and "update_date" = `now` as
// "yyyy-MM-dd HH:mm:ss"; "ddn" is the date as "yyyy-MM-dd", empty when none.
Json quickEditMap(const Contact& client, const QuickEditValues& values, const QDateTime& now);

} // namespace ClientRules

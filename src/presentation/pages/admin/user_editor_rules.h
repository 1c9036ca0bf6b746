#pragma once

#include "data/models/json.h"
#include "data/models/user.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What the user editor holds while it is open.
struct UserEditorValues
{
    QString key;
    QString email;
    QString password;
    QString confirmation;
    // None, or an empty hour, where the account has no such restriction.
    std::optional<QDate> startDate;
    std::optional<QDate> endDate;
    QString startTime;
    QString endTime;
    // In the order selected; ids of roles that are not listed stay.
    QList<int> roleIds;
    // In the order selected; stored parts that are no day name stay.
    QStringList days;
};

// The rules of the users tab and of its editor, as plain functions.
namespace UserEditorRules {

using Translate = std::function<QString(const QString&)>;

// "Monday" to "Sunday".
const QStringList& dayNames();

// The editor's first values: the user's, what it lacks left empty (an account without hours or
// validity keeps none); for a new user "08:00" to "18:00" from `now` to `now` plus 365 days, no
// day and no role.
UserEditorValues initialValues(const std::optional<User>& user, const QDateTime& now);

// The stored days split at ",", empty parts dropped, nothing trimmed.
QStringList storedDays(const std::optional<QString>& days);

// Why the editor cannot save, as the amber message; none when it can. A new user needs a
// password, a typed password its confirmation, and the hours are both empty (no restriction) or
// "HH:mm" with the start before the end.
std::optional<QString> problem(const UserEditorValues& values, bool isNew);

// The saved map: id (0 for a new user), id_client, key, value, start_date, end_date,
// start_time, end_time (each null when the account has none), is_deleted 0, userid_create,
// update_date, roles, days (joined by ","; null when no day is selected, so that the account is not
// restricted to no day at all), then "password" when one is given, then create_date for a new user.
Json saveMap(const UserEditorValues& values, const std::optional<int>& userId, int tenant,
    int signedInUserId, const QDateTime& now, const std::optional<QString>& cipheredPassword);

// The roles offered as chips in the editor: those in use, in order, and a deleted role only
// when `heldIds` (the user's roles) holds it.
QList<Role> offeredRoles(const QList<Role>& roles, const QList<int>& heldIds);
// A role's chip text, on the editor and the card: its name, followed by " (Supprimé)" for a
// deleted role.
QString roleLabel(const Role& role);

// The card's days text: "Aucun" without days, else each part trimmed and translated, joined
// with ", ".
QString formatDays(const std::optional<QString>& days, const Translate& translate);

} // namespace UserEditorRules

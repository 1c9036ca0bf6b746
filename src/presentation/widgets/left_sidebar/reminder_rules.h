#pragma once

#include "data/models/reminder.h"
#include "data/models/type.h"
#include "data/models/user.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class SettingsNotifier2;

// The plain rules of the reminders panel, its editor and its export, apart from any widget: what
// is listed, when a reminder is due, the window of days around today and how it is asked for.
namespace ReminderRules {

inline constexpr int defaultDaysBefore = 30;
inline constexpr int defaultDaysAfter = 90;

// How the list of unsaved work names a reminder of `subject` (as shown): "le rappel « … »",
// "un rappel" without one.
QString unsavedName(const QString& subject);

// The number that `text` writes (blanks around it allowed), else `fallback`.
int wholeNumberOr(const QString& text, int fallback);

// The days before and after today of the settings "reminder.nbrDayBefore" and
// "reminder.nbrDayAfter", 30 and 90 when missing or not whole numbers.
struct WindowDays
{
    int before = defaultDaysBefore;
    int after = defaultDaysAfter;
};
WindowDays windowDays(const SettingsNotifier2& settings);

// The first and last day ("yyyy-MM-dd") of the window around `now`.
std::pair<QString, QString> windowBounds(const QDateTime& now, WindowDays days);

// The condition of the reminders dated from `firstDay` to `lastDay` that are not deleted, by
// ascending date. It names no user and no tenant: the server answers the caller's tenant.
QString windowCondition(const QString& firstDay, const QString& lastDay);

// Whether the panel lists `reminder`: never a deleted one; in the treated view those
// acknowledged (1), in the to-do view every other one (0, none or any other value).
bool isListed(const Reminder& reminder, bool showTreated);

// Whether `date` ("yyyy-MM-dd") is today or an earlier day at `now`; false for none or a text
// that does not read.
bool isTodayOrPast(const std::optional<QString>& date, const QDateTime& now);
// Whether the moment of `date` and `time` ("HH:mm", midnight when none) is before `now`; false
// for no date or a text that does not read.
bool isOverdue(
    const std::optional<QString>& date, const std::optional<QString>& time, const QDateTime& now);

// "Créé par <login> le <yyyy-MM-dd HH:mm:ss>": the first user whose id is the creator's ("Inconnu"
// when none is), "N/A" without a creation date.
QString creatorTooltip(const Reminder& reminder, const QList<User>& users);

// The name of a type in the interface `language`: English for "en", Spanish for "es", else
// French; a missing name falls back to the French one, then to the name, then to empty text.
QString typeName(const Type& type, const QString& language);

} // namespace ReminderRules

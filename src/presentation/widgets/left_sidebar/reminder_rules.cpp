/*
 * Works out the panel's answers from the values passed in and keeps no state. The settings give
 * the days of the window, windowBounds turns them into two dates and windowCondition into the
 * query text. The due checks take `now` as an argument and treat a date that does not read as not
 * due.
 */
#include "presentation/widgets/left_sidebar/reminder_rules.h"

#include "data/providers/settings_notifier2.h"
#include "utils/helper.h"

#include <chrono>

namespace ReminderRules {

int wholeNumberOr(const QString& text, int fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // Empty text, "12.5" or a number too large for an int give the fallback; a negative number is
    // accepted as it is.
    return ok ? value : fallback;
}

WindowDays windowDays(const SettingsNotifier2& settings)
{
    return { wholeNumberOr(settings.getSetting<QString>(
                               QStringLiteral("reminder.nbrDayBefore"), QStringLiteral("30")),
                 defaultDaysBefore),
        wholeNumberOr(settings.getSetting<QString>(
                          QStringLiteral("reminder.nbrDayAfter"), QStringLiteral("90")),
            defaultDaysAfter) };
}

std::pair<QString, QString> windowBounds(const QDateTime& now, WindowDays days)
{
    using namespace std::chrono;
    // Days are counted as spans of 24 hours: from 15 June at noon, 30 before and 90 after give 16
    // May and 13 September.
    return { Helper::getStringFromDatetime(now.addDuration(hours(24) * -days.before)),
        Helper::getStringFromDatetime(now.addDuration(hours(24) * days.after)) };
}

QString windowCondition(const QString& firstDay, const QString& lastDay)
{
    // BETWEEN includes both days. The null test is needed because in SQL a null mark is not equal
    // to 0, and such rows would be left out.
    return QStringLiteral("reminderdate BETWEEN '") + firstDay + QStringLiteral("' and '") + lastDay
        + QStringLiteral("' and (is_deleted = 0 or is_deleted is null) order by reminderDate ASC");
}

bool isListed(const Reminder& reminder, bool showTreated)
{
    if (reminder.isDeleted == 1)
        return false;
    return (reminder.acknowledgeReminder == 1) == showTreated;
}

bool isTodayOrPast(const std::optional<QString>& date, const QDateTime& now)
{
    if (!date)
        return false;
    try {
        const QDateTime day = Helper::getDatetimeFromStringWithoutTime(*date);
        // Compared with the start of today, so the hour does not matter: on 3 May at 10:00,
        // "2024-05-03" counts and "2024-05-04" does not.
        return day <= QDateTime(now.date(), QTime(0, 0));
    } catch (const std::exception&) {
        return false;
    }
}

bool isOverdue(
    const std::optional<QString>& date, const std::optional<QString>& time, const QDateTime& now)
{
    if (!date)
        return false;
    try {
        const QDateTime moment = Helper::getDatetimeFromStringWithTime(
            *date + QLatin1Char(' ') + time.value_or(QStringLiteral("00:00")));
        // Strictly before: a reminder set for 10:00 is not overdue at 10:00 exactly. One of today
        // without a time is overdue as soon as midnight has passed.
        return moment < now;
    } catch (const std::exception&) {
        return false;
    }
}

QString creatorTooltip(const Reminder& reminder, const QList<User>& users)
{
    QString login = QStringLiteral("Inconnu");
    for (const User& user : users) {
        // Both ids must exist, so a user without an id never matches a reminder without a creator.
        if (user.id && reminder.useridCreate && *user.id == *reminder.useridCreate) {
            login = user.key;
            break;
        }
    }
    const QString created = reminder.createDate
        ? Helper::getStringFromDatetimeWithtime(reminder.createDate)
        : QStringLiteral("N/A");
    return QStringLiteral("Créé par ") + login + QStringLiteral(" le ") + created;
}

QString typeName(const Type& type, const QString& language)
{
    std::optional<QString> chosen = type.nameFr;
    if (language == QLatin1String("en"))
        chosen = type.nameEn;
    else if (language == QLatin1String("es"))
        chosen = type.nameEs;
    // Only a missing name falls back; a translation that is present but empty is returned empty.
    if (chosen)
        return *chosen;
    return type.nameFr.value_or(type.name.value_or(QString()));
}

QString unsavedName(const QString& subject)
{
    return subject.isEmpty() ? QStringLiteral("un rappel")
                             : QStringLiteral("le rappel « %1 »").arg(subject);
}

} // namespace ReminderRules

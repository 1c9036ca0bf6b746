/*
 * Decides whether a user may sign in at a given moment, from a comma-separated list of English day
 * names and a start and end time. The one-argument form supplies the current local time; the other
 * tests the weekday first, then the time window, whose two bounds are placed on the day of `now`.
 * A user who lacks one of the three values is not restricted. A time that cannot be read leads to
 * a refusal, not to an exception for the caller.
 */
#include "utils/helper.h"

#include "data/models/user.h"

#include <QDebug>
#include <QSet>
#include <QStringList>

#include <array>
#include <stdexcept>

namespace {

// Hours and minutes of an "HH:mm" text; extra pieces (seconds) are ignored.
std::pair<qint64, qint64> hoursAndMinutes(const QString& text)
{
    const QStringList pieces = text.split(QLatin1Char(':'));
    if (pieces.size() < 2)
        throw std::invalid_argument("no minute in \"" + text.toStdString() + '"');
    bool hourRead = false;
    bool minuteRead = false;
    const qint64 hour = pieces.at(0).toLongLong(&hourRead);
    const qint64 minute = pieces.at(1).toLongLong(&minuteRead);
    if (!hourRead || !minuteRead)
        throw std::invalid_argument("not a number in \"" + text.toStdString() + '"');
    return { hour, minute };
}

// The moment at `text` on the day of `now`; hours and minutes out of range carry over, as on
// a calendar (25:00 is 01:00 of the next day).
QDateTime onDayOf(const QDateTime& now, const QString& text)
{
    const auto [hour, minute] = hoursAndMinutes(text);
    // Keeps the sum of seconds below far inside qint64: at these limits it is 7.2 billion at most.
    if (qAbs(hour) > 1'000'000 || qAbs(minute) > 60'000'000)
        throw std::invalid_argument("time out of range in \"" + text.toStdString() + '"');
    return QDateTime(now.date(), QTime(0, 0)).addSecs(hour * 3600 + minute * 60);
}

// Both bounds belong to the window, at second 0 of their minute: with an end of 17:00, 17:00:00
// passes and 17:00:01 does not. For 22:00 to 06:00 the start is later than the end, so 23:00
// passes by the first test, 05:00 by the second, and 12:00 fails both.
bool insideWindow(const QDateTime& now, const QString& startTime, const QString& endTime)
{
    const QDateTime start = onDayOf(now, startTime);
    const QDateTime end = onDayOf(now, endTime);
    if (start <= end)
        return start <= now && now <= end;
    // The window crosses midnight: the evening after the start, the morning before the end.
    return start <= now || now <= end;
}

} // namespace

int Helper::dayNameToTarselWeekday(const QString& name)
{
    static const std::array<QString, 7> names { QStringLiteral("monday"), QStringLiteral("tuesday"),
        QStringLiteral("wednesday"), QStringLiteral("thursday"), QStringLiteral("friday"),
        QStringLiteral("saturday"), QStringLiteral("sunday") };
    const QString lower = name.toLower();
    for (std::size_t index = 0; index < names.size(); ++index) {
        if (lower == names.at(index))
            return static_cast<int>(index) + 1;
    }
    // Qt numbers the days of a valid date from 1 (Monday) to 7 (Sunday), so an unknown name, put
    // in the set as 0, permits no such day.
    return 0;
}

bool Helper::isLoginPermitted(const User& user)
{
    return isLoginPermitted(user, QDateTime::currentDateTime());
}

bool Helper::isLoginPermitted(const User& user, const QDateTime& now)
{
    if (!user.days || !user.startTime || !user.endTime)
        return true;
    QSet<int> weekdays;
    for (const QString& day : user.days->split(QLatin1Char(',')))
        weekdays.insert(dayNameToTarselWeekday(day.trimmed()));
    if (!weekdays.contains(now.date().dayOfWeek()))
        return false;
    try {
        return insideWindow(now, *user.startTime, *user.endTime);
    } catch (const std::exception& error) {
        qDebug().noquote() << QStringLiteral("Erreur de parsing des contraintes de temps: ")
                + QString::fromStdString(error.what());
        return false;
    }
}

/*
 * Reads the clock texts of agenda days and replaces the hours of a day that cannot be read.
 */
#include "data/services/agenda_day_hours.h"

#include "data/services/app_logger.h"

#include <QRegularExpression>

namespace AgendaDayHours {

std::optional<std::chrono::minutes> clockTime(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^([0-9]{2}):([0-9]{2})(?::([0-9]{2}))?$)"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int hours = m.captured(1).toInt();
    const int minutes = m.captured(2).toInt();
    // Without seconds the third capture is empty and toInt gives 0.
    const int seconds = m.captured(3).toInt();
    // The limit is 86400 seconds: "24:00" reaches it exactly and passes, "24:00:01" makes 86401
    // and is refused.
    if (minutes > 59 || seconds > 59 || (hours * 60 + minutes) * 60 + seconds > 24 * 60 * 60)
        return std::nullopt;
    return std::chrono::hours(hours) + std::chrono::minutes(minutes);
}

QList<DayTemplate> readable(QList<DayTemplate> days)
{
    for (DayTemplate& day : days) {
        // One unreadable time replaces both, so a day never mixes a sent hour with a default one.
        if (clockTime(day.key) && clockTime(day.value))
            continue;
        AppLogger::warning(QStringLiteral("Heures illisibles pour le jour ") + day.day
            + QStringLiteral(" (« ") + day.key + QStringLiteral(" » à « ") + day.value
            + QStringLiteral(" ») : journée de ") + defaultOpening + QStringLiteral(" à ")
            + defaultClosing);
        day.key = defaultOpening;
        day.value = defaultClosing;
    }
    return days;
}

} // namespace AgendaDayHours

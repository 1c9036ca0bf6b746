#include "utils/helper.h"

#include "data/models/day_template.h"
#include "data/models/read_errors.h"
#include "data/services/agenda_day_hours.h"

#include <QStringList>

namespace {
constexpr int defaultGranularity = 15;
constexpr int fineGranularity = 5;

// A template's opening or closing time, "HH:mm" from 00:00 to 24:00 (seconds ignored). Throws
// FormatError for any other text, so that no template widens the window past one day.
std::chrono::minutes templateTime(const QString& text)
{
    const std::optional<std::chrono::minutes> time = AgendaDayHours::clockTime(text);
    if (!time)
        throw FormatError("Invalid time of day: " + text.toStdString());
    return *time;
}

// The slot length a template asks for: its day type's, or 15; 5 when one of its appointments
// lasts a time that 15-minute slots cannot show.
int templateGranularity(const DayTemplate& day)
{
    int granularity = defaultGranularity;
    if (day.dayType && day.dayType->periodTime && *day.dayType->periodTime >= 1)
        granularity = *day.dayType->periodTime;
    for (const Rdv& rdv : day.lstRdv) {
        if (rdv.time > 0 && rdv.time % defaultGranularity != 0)
            return fineGranularity;
    }
    return granularity;
}
} // namespace

TimeSettings Helper::calculateTimeSettings(const std::optional<QList<DayTemplate>>& templates)
{
    TimeSettings settings;
    if (!templates)
        return settings;
    for (const DayTemplate& day : *templates) {
        const int granularity = templateGranularity(day);
        if (granularity != defaultGranularity) {
            settings.granularity = granularity;
            break;
        }
    }
    for (const DayTemplate& day : *templates) {
        settings.earliestStart = std::min(settings.earliestStart, templateTime(day.key));
        settings.latestEnd = std::max(settings.latestEnd, templateTime(day.value));
    }
    if (settings.latestEnd <= settings.earliestStart)
        settings.latestEnd = settings.earliestStart + std::chrono::hours(1);
    return settings;
}

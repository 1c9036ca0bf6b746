/*
 * Turns a day's opening hours into a minute-to-pixel scale, so that positions, heights and drop
 * points all follow from the same slot height and granularity.
 */
#include "presentation/widgets/agenda/agenda_window.h"

#include "data/models/day_template.h"
#include "utils/helper.h"

#include <algorithm>
#include <cmath>

AgendaWindow AgendaWindow::fromSettings(const TimeSettings& settings, double periodHeight)
{
    AgendaWindow window;
    window.startMinutes = static_cast<int>(settings.earliestStart.count());
    window.endMinutes = static_cast<int>(settings.latestEnd.count());
    // At least 1, since the scale and the rounding to slots both divide by it.
    window.granularity = std::max(settings.granularity, 1);
    window.slotHeight = window.granularity > 10 ? periodHeight : 40.0;
    return window;
}

AgendaWindow AgendaWindow::forTemplates(const QList<DayTemplate>& templates, double periodHeight)
{
    return fromSettings(Helper::calculateTimeSettings(templates), periodHeight);
}

double AgendaWindow::pixelsPerMinute() const
{
    return slotHeight / granularity;
}

double AgendaWindow::yOf(int minutes) const
{
    return (minutes - startMinutes) * pixelsPerMinute();
}

double AgendaWindow::heightOf(double minutes) const
{
    return minutes * pixelsPerMinute();
}

int AgendaWindow::startAtY(double y, double gridHeight) const
{
    const double kept = std::clamp(y, 0.0, std::max(gridHeight, 0.0));
    const auto offset = static_cast<int>(std::round(kept / pixelsPerMinute()));
    // Rounds the time since midnight, not the offset. By default, y = 100 in a taller grid gives
    // 17.6, so 18 minutes; 498 / 15 = 33.2 becomes 33, hence 495 (08:15).
    const double slotCount = static_cast<double>(startMinutes + offset) / granularity;
    return granularity * static_cast<int>(std::round(slotCount));
}

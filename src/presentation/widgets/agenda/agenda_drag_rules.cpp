/*
 * Finds the appointment being dragged, tests whether a slot can take it, and turns a move or a
 * resize into times to save. These are free functions that keep no state: times are worked out in
 * minutes since midnight and turned back into text only in the result. An empty optional means
 * that there is no match or that the times are refused.
 */
#include "presentation/widgets/agenda/agenda_drag_rules.h"

#include "presentation/widgets/agenda/rdv_layout.h"
#include "utils/helper.h"

#include <algorithm>
#include <cmath>

namespace AgendaDragRules {

std::optional<Rdv> findDragged(int id, const QList<Rdv>& stateRdvs, const QList<Rdv>& dayRdvs)
{
    for (const QList<Rdv>* list : { &stateRdvs, &dayRdvs }) {
        // An appointment whose id is not set never equals `id`, so it cannot be found here.
        const auto found = std::find_if(
            list->begin(), list->end(), [&](const Rdv& rdv) { return rdv.id == id; });
        if (found != list->end())
            return *found;
    }
    return std::nullopt;
}

bool slotAccepts(const QString& slotStart, const Rdv& dragged, const QList<Rdv>& shown)
{
    const int start = Helper::timeToMinutes(slotStart);
    const int end = start + dragged.time;
    // Ending exactly at 1440 is allowed: 30 minutes from 23:30 fit, 45 do not.
    if (end > endOfDay)
        return false;
    return !RdvLayout::checkCollision(start, end, dragged.id, shown);
}

std::optional<Move> moveTo(const Rdv& rdv, int start)
{
    const int end = start + rdv.time;
    if (end > endOfDay || start < 0)
        return std::nullopt;
    const QString seconds = QStringLiteral(":00");
    return Move { Helper::minutesToTime(start) + seconds, Helper::minutesToTime(end) + seconds };
}

std::optional<int> calculateNewMinutes(int end, double deltaPixels, double pixelsPerMinute)
{
    int minutes = end + static_cast<int>(std::round(deltaPixels / pixelsPerMinute));
    // The second modulo keeps the remainder in 0 to 14 for negative minutes too: -5 gives 10, so
    // it rounds up to 0. With `end` 600, 20 pixels at 2 per minute give 610, remainder 10, hence
    // 615; 607 would fall back to 600.
    const int remainder = ((minutes % 15) + 15) % 15;
    minutes -= remainder;
    if (remainder >= 8)
        minutes += 15;
    if (minutes > endOfDay)
        return std::nullopt;
    return std::max(minutes, 0);
}

QString badTimesMessage(const QString& start, const QString& end)
{
    return QStringLiteral("Problème avec l'horaire Début: ") + start + QStringLiteral(" à Fin: ")
        + end + QStringLiteral("! Recommencer");
}

} // namespace AgendaDragRules

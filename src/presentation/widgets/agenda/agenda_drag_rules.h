#pragma once

#include "data/models/rdv.h"

#include <QList>
#include <QString>

#include <optional>

// The rules of moving and resizing appointments on the agenda's grids, each from its inputs to
// its answer.
namespace AgendaDragRules {

// How long a press on a tile lasts before it starts a drag.
inline constexpr int longPressMilliseconds = 2000;
// The last minute an appointment may end at.
inline constexpr int endOfDay = 24 * 60;

// The appointment `id`: first among `stateRdvs` (the appointments loaded), then among the grid's
// own `dayRdvs`; none when neither has it.
std::optional<Rdv> findDragged(int id, const QList<Rdv>& stateRdvs, const QList<Rdv>& dayRdvs);

// Whether a slot starting at `slotStart` ("HH:mm") takes `dragged`: its new interval overlaps
// none of the grid's `shown` appointments but itself, and it ends by midnight.
bool slotAccepts(const QString& slotStart, const Rdv& dragged, const QList<Rdv>& shown);

// The times of a move or resize to be saved.
struct Move
{
    // "HH:mm:ss".
    QString startTime;
    QString endTime;
};

// `rdv` moved to start at `start` minutes with its own length; none when it would end after
// midnight.
std::optional<Move> moveTo(const Rdv& rdv, int start);

// The new end in minutes of a resize of the end `end` by `deltaPixels`, at `pixelsPerMinute`:
// rounded to the nearest quarter hour (8 minutes past rounds up). None when it would end after
// midnight; never below 0.
std::optional<int> calculateNewMinutes(int end, double deltaPixels, double pixelsPerMinute);

// The amber notice of a move or resize refused for its times.
QString badTimesMessage(const QString& start, const QString& end);

} // namespace AgendaDragRules

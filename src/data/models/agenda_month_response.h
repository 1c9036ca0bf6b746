#pragma once

#include "data/models/day_template.h"
#include "data/models/rdv_count.h"
#include "data/models/reply_continuation.h"

#include <QList>

// The reply of the month agenda request: the month's days and the appointments counted by date.
class AgendaMonthResponse
{
public:
    QList<DayTemplate> lstDayTemplate;
    QList<RdvCount> lstCountedRdvs;
    // Whether days were left out of the reply for its bytes ("incomplete").
    ReplyContinuation continuation;

    // "lstDayTemplate" may be absent or null (empty); "lstCountedRdvs" must be an array, or the
    // whole reply fails (JsonTypeError). An element that does not read is left out and noted in
    // the ReadReport alive.
    static AgendaMonthResponse fromJson(const Json& json);
};

#pragma once

#include "data/models/day_template.h"
#include "data/models/day_type.h"
#include "data/models/rdv.h"
#include "data/models/reply_continuation.h"
#include "data/models/type_period.h"

#include <QList>

// The reply of the day-or-week agenda request: the days of a date range with their
// appointments, and the tenant's day and period types.
class AgendaRdvsResponse
{
public:
    // First and last dates of the range.
    QString day1;
    QString day2;
    DayType defaultDay;
    TypePeriod defaultTypePeriod;
    QList<DayTemplate> lstDayTemplate;
    QList<Rdv> lstRdv;
    QList<DayType> lstDayType;
    QList<TypePeriod> lstPeriodType;
    // How the appointments of a reply cut for its bytes go on ("nextOffset", the query's
    // "offset" of the next page), and whether days or periods were left out ("incomplete").
    ReplyContinuation continuation;

    // "day1", "day2", "defaultDay" and "defaultTypePeriod" are required, or the whole reply fails
    // (JsonTypeError); a list may be absent, null or no list (empty); an element that does not
    // read is left out and noted in the ReadReport alive.
    static AgendaRdvsResponse fromJson(const Json& json);
    // The same reply, sharing its lists.
    AgendaRdvsResponse copyWith() const { return *this; }
};

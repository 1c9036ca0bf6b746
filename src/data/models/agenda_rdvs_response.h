#pragma once

#include "data/models/day_template.h"
#include "data/models/day_type.h"
#include "data/models/rdv.h"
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

    // Reads the whole reply or fails as a whole: "day1", "day2", "defaultDay" and
    // "defaultTypePeriod" are required; a list may be absent or null (empty) but every element
    // must read. Throws JsonTypeError.
    static AgendaRdvsResponse fromJson(const Json& json);
    // The same reply, sharing its lists.
    AgendaRdvsResponse copyWith() const { return *this; }
};

#pragma once

#include "data/models/day_template.h"
#include "data/models/period.h"
#include "data/models/type_period.h"
#include "utils/time_settings.h"

#include <QList>

// The slots of one agenda day: the planned periods of the day, with the gaps between them filled
// by generated slots of the agenda's granularity.
class AgendaLogic
{
public:
    AgendaLogic() = delete;

    // The slots of `day` in time order over the window of `settings`: planned periods (times cut
    // to "HH:mm") where they start, open slots ("Normale", value "0", the colour of
    // `openSlotType`) within the working hours of `day` and closed ones (empty name, value "1",
    // "#000000") outside them. Each slot carries its own length as duration; a planned period
    // that starts inside time already covered is left out. The covered position never moves
    // backwards, so no time is covered twice.
    static QList<Period> generateTimePeriods(const DayTemplate& day, const QList<Period>& periods,
        const TypePeriod& openSlotType, const TimeSettings& settings);
};

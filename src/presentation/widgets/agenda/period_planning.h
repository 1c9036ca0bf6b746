#pragma once

#include "data/models/day_template.h"
#include "data/models/period.h"
#include "data/models/type_period.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// What the period dialog answers: a period of `periodName` from `startTime` for
// `durationMinutes`, repeated on `repeatCount` days in a row, for the professional `idProf`.
struct PeriodRequest
{
    QDateTime startTime;
    int durationMinutes = 0;
    QString note;
    int idProf = 0;
    QString profName;
    QString periodName;
    int repeatCount = 1;
};

// Who saves, and when.
struct SaveStamp
{
    int clientId = 0;
    int userId = 0;
    QDateTime now;
};

// The rows that planning, re-typing and deleting periods of a grid send to the server.
namespace PeriodPlanning {

// The type a period of `periodName` takes: the first type of that name, else the first default
// type; none when neither exists.
std::optional<TypePeriod> typeFor(const QList<TypePeriod>& types, const QString& periodName);

// `period` filled for saving as a period of `periodName` on `date` for the professional `idProf`
// of `day`: its type's id, colour and booking rule, the name unchanged, the day's ids, the
// tenant and the saver. A new row (id 0) is created now by the saver; a stored row keeps its
// creation date and creator. None when no type fits (see typeFor).
std::optional<Period> getPeriodToSave(const QList<TypePeriod>& types, Period period,
    const QString& periodName, const DayTemplate& day, int idProf, const QString& profName,
    const QString& date, const SaveStamp& stamp);

// The rows of `request` planned on `slot` of `day`: one per repeated day, the slot's date plus i
// days, each from the chosen start for the chosen length. Re-planning a stored period updates
// that row on the first day and makes new rows on the following days; a stored row keeps its
// creation date and creator, read from the day's own periods. None when no type fits.
std::optional<QList<Period>> plan(const Period& slot, const PeriodRequest& request,
    const QList<TypePeriod>& types, const DayTemplate& day, const SaveStamp& stamp);

} // namespace PeriodPlanning

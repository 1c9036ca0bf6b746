#pragma once

#include "data/models/day_type.h"
#include "data/models/json.h"
#include "data/models/type_period.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The rules of the agenda templates screen (day types and period types), as plain functions.
namespace AdminAgendaRules {

// What a day type editor holds when "Enregistrer" is pressed.
struct DayTypeFields
{
    QString name;
    int idContact = 0;
    QString start;
    QString end;
    int periodTime = 15;
    QString note;
    QString color;
    bool isDefault = false;
};

// What a period type editor holds when "Enregistrer" is pressed.
struct PeriodTypeFields
{
    QString name;
    QString note;
    QString color;
    bool disableRdv = false;
    bool isDefault = false;
    bool isPublic = false;
};

// The granularity counter steps by 5; the minus step is offered only above 5.
inline constexpr int periodStep = 5;
inline constexpr int minimumPeriodBeforeStep = 5;
bool canStepDown(int periodTime);

// Why a day's hours cannot be saved, or none when they can: both "HH:mm" and the start before
// the end, since the agenda builds the day's window from them.
std::optional<QString> dayHoursProblem(const QString& start, const QString& end);

// The save map of a day type (none for a new one) for "agenda.day".
Json dayTypeSaveMap(const std::optional<DayType>& type, const DayTypeFields& fields, int tenant,
    int userId, const QDateTime& now);
// The save map of a period type (none for a new one) for "agenda.type_periode".
Json periodTypeSaveMap(const std::optional<TypePeriod>& type, const PeriodTypeFields& fields,
    int tenant, int userId, const QDateTime& now);

} // namespace AdminAgendaRules

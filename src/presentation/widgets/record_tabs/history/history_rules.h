#pragma once

#include "data/providers/record_history_holder.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The range, the requests and the cards of the history tab, as plain functions of their inputs.
namespace HistoryRules {

// The days whose appointments, reminders and log entries are listed.
struct HistoryRange
{
    QDateTime start;
    QDateTime end;

    bool operator==(const HistoryRange&) const = default;
};

// One list request: the table and its condition.
using HistoryRequest = RecordHistoryRequest;

// From today a year back at midnight (counted on year, month and day, so that 29 February gives
// 1 March) to `now` plus 365 days.
HistoryRange initialRange(const QDateTime& now);

// The requests of a load, in their order: the appointments of a contact (`withAppointments`),
// the reminders, the log entries of the record `kind` / `id`. Each bound is a day text, the
// upper one the day after the range's end, compared with "<=".
QList<HistoryRequest> requests(
    const QString& kind, int id, bool withAppointments, const HistoryRange& range);

// The range button's text: "yyyy-MM-dd au yyyy-MM-dd".
QString rangeText(const HistoryRange& range);

} // namespace HistoryRules

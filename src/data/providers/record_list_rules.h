#pragma once

#include "data/models/mother_object.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <algorithm>
#include <optional>

// The creation dates that a record list tab (notes, forms, documents) lists: from `start` to
// `end`, both local times.
struct RecordListWindow
{
    QDateTime start;
    QDateTime end;

    bool operator==(const RecordListWindow&) const = default;
};

// The rules of the record list tabs, as plain functions of their inputs.
namespace RecordListRules {
// How many months back the window starts unless the setting says otherwise.
constexpr int defaultMonthsBack = 12;

// The kind code of the rows that belong to `record`: "person" for a contact, "company" for a
// company, "product" for anything else.
QString kindCode(const MotherObject& record);

// The same day `months` months before `day`, counted on year, month and day: a day that the
// target month does not have runs on into the next month (31 March less one month is 3 March, or
// 2 March in a leap year).
QDate monthsBefore(const QDate& day, int months);

// The window when a tab starts: from the same day `months` months back to today, both at
// midnight.
RecordListWindow startWindow(const QDate& today, int months);
// The window of "Effacer le filtre": from the same day twelve months back at midnight to `now`,
// whatever the setting says.
RecordListWindow clearedWindow(const QDateTime& now);

// The list condition: the rows of `kind` and `recordId` whose `column` lies in the window (the
// upper bound one day after its end), active ones or, with `inactive`, deactivated ones;
// `suffix` (an order clause) is appended.
QString condition(const QString& kind, int recordId, const RecordListWindow& window,
    const QString& column, bool inactive, const QString& suffix = QString());

// Whether a row of `day` (none or invalid: not known) lies strictly within a day of the window.
bool withinWindow(const std::optional<QDateTime>& day, const RecordListWindow& window);

// Whether a loaded row stays in the list shown: active (an absent flag counts as deactivated)
// unless `inactive` is on, and created strictly within a day of the window (or of no known date).
bool keeps(const MotherObject& row, const RecordListWindow& window, bool inactive);

// Whether `a` is listed before `b`: newest creation first, rows without a date last.
bool newerFirst(const MotherObject& a, const MotherObject& b);

// The loaded rows that the list shows, in its order.
template<typename T>
QList<T> refilter(const QList<T>& loaded, const RecordListWindow& window, bool inactive)
{
    QList<T> kept;
    for (const T& row : loaded) {
        if (keeps(row, window, inactive))
            kept.append(row);
    }
    std::stable_sort(kept.begin(), kept.end(), newerFirst);
    return kept;
}
} // namespace RecordListRules

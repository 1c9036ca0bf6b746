#pragma once

#include "data/models/json.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <optional>

// The rules that the administration screens share, as plain functions.
namespace AdminFrameRules {

// A moment as the saved maps write it: "yyyy-MM-dd HH:mm:ss".
QString nowText(const QDateTime& now);

// A row counts as deleted when its flag is set and not 0.
bool isDeleted(const std::optional<int>& flag);

// A row of the whole installation (tenant 0 or none), which no screen edits, deletes or restores.
bool isSystemRow(const std::optional<int>& idClient);

// The row's JSON form with "is_deleted" 1 (or 0 to restore) and "update_date" now; every other
// key as given.
Json softDeleteMap(Json row, bool deleted, const QDateTime& now);

// `selected` with `value` appended at its end (when `on` and not there yet) or removed: chips
// and ticks keep the order in which they were chosen.
QStringList toggled(QStringList selected, const QString& value, bool on);
QList<int> toggled(QList<int> selected, int value, bool on);

// The rows to show: deleted ones only when `showDeleted`, sorted by their display text compared
// by character codes (no locale). Rows of equal text keep their order.
template<typename T, typename DisplayText, typename Deleted>
QList<T> visibleRows(QList<T> rows, bool showDeleted, DisplayText displayText, Deleted deleted)
{
    if (!showDeleted)
        rows.removeIf([&deleted](const T& row) { return deleted(row); });
    std::stable_sort(rows.begin(), rows.end(), [&displayText](const T& left, const T& right) {
        return QString::compare(displayText(left), displayText(right), Qt::CaseSensitive) < 0;
    });
    return rows;
}

} // namespace AdminFrameRules

#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// One column of the day view: a day of one professional. Immutable; a change makes a new value.
struct DayColumnConfig
{
    // Names the column in every change; never stored.
    QString id;
    // Only its calendar day matters.
    QDateTime date;
    // The contact id of the professional shown.
    int profId = 0;

    bool operator==(const DayColumnConfig&) const = default;
};

// The rules of the day view's column list, from the old list and the input to the new list.
namespace MultiDayRules {

// The columns restored from the setting "multiDayProfessionalIds" for `selected`: one per piece
// that is a whole number above 0, in order; none when no piece is. Columns of the same
// professional get distinct ids.
std::optional<QList<DayColumnConfig>> restored(const QString& setting, const QDateTime& selected);
// The single column when nothing is stored.
DayColumnConfig initial(const QDateTime& selected, int professional);
// The professional of a column added after one of `last`: the next active professional, the
// first one after the last or when `last` is not among them, `last` when there is none. An
// active professional without a contact id counts as `fallback` (0 for the first one).
int nextProfessional(int last, const QList<std::optional<int>>& active);
// "12,7,12": the professionals in column order.
QString storedText(const QList<DayColumnConfig>& columns);
// Every column with `id` removed, unless only one column is left.
QList<DayColumnConfig> removed(const QList<DayColumnConfig>& columns, const QString& id);
// Every column with `id` given the date and/or the professional.
QList<DayColumnConfig> updated(const QList<DayColumnConfig>& columns, const QString& id,
    std::optional<QDateTime> date, std::optional<int> profId);
// Every column on `date`.
QList<DayColumnConfig> dated(const QList<DayColumnConfig>& columns, const QDateTime& date);

} // namespace MultiDayRules

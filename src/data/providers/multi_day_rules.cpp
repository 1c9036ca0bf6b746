/*
 * Works out the day view's column lists without any shared state: each function takes the old list
 * or the stored text and returns a new value, and the caller decides when to publish and store it.
 * Column ids made here are rebuilt at each restore; the stored text carries only the professionals
 * and their order.
 */
#include "data/providers/multi_day_rules.h"

#include <QHash>
#include <QStringList>

namespace MultiDayRules {

std::optional<QList<DayColumnConfig>> restored(const QString& setting, const QDateTime& selected)
{
    if (setting.isEmpty())
        return std::nullopt;
    const QString stamp = QString::number(selected.toMSecsSinceEpoch());
    QList<DayColumnConfig> columns;
    // Counts how often each professional has come up: with a stamp of 1000, "12,7,12" gives
    // col_1000_12, col_1000_7 and col_1000_12_2.
    QHash<int, int> seen;
    for (const QString& piece : setting.split(QLatin1Char(','))) {
        bool ok = false;
        const int professional = piece.trimmed().toInt(&ok);
        // A piece that is empty, not a number or not above 0 is skipped without losing the others:
        // "12,,x,-3, 7" keeps 12 and 7.
        if (!ok || professional <= 0)
            continue;
        QString id
            = QStringLiteral("col_") + stamp + QLatin1Char('_') + QString::number(professional);
        // A professional shown twice: the later columns get a rank, so every id is distinct.
        if (const int rank = ++seen[professional]; rank > 1)
            id += QLatin1Char('_') + QString::number(rank);
        columns.append({ id, selected, professional });
    }
    if (columns.isEmpty())
        return std::nullopt;
    return columns;
}

DayColumnConfig initial(const QDateTime& selected, int professional)
{
    return { QStringLiteral("initial_") + QString::number(selected.toMSecsSinceEpoch()), selected,
        professional };
}

int nextProfessional(int last, const QList<std::optional<int>>& active)
{
    if (active.isEmpty())
        return last;
    qsizetype found = -1;
    for (qsizetype i = 0; i < active.size(); ++i) {
        if (active[i] == last) {
            found = i;
            break;
        }
    }
    // With 12, 15 and 20 active, 12 leads to 15, while 20 (the end) and 99 (not listed) lead to
    // 12.
    if (found < 0 || found == active.size() - 1)
        return active.first().value_or(0);
    return active[found + 1].value_or(last);
}

QString storedText(const QList<DayColumnConfig>& columns)
{
    QStringList ids;
    for (const DayColumnConfig& column : columns)
        ids << QString::number(column.profId);
    return ids.join(QLatin1Char(','));
}

QList<DayColumnConfig> removed(const QList<DayColumnConfig>& columns, const QString& id)
{
    if (columns.size() <= 1)
        return columns;
    QList<DayColumnConfig> kept;
    for (const DayColumnConfig& column : columns) {
        if (column.id != id)
            kept.append(column);
    }
    // All columns sharing the id go together; when that would leave none, the old list is kept
    // whole.
    return kept.isEmpty() ? columns : kept;
}

QList<DayColumnConfig> updated(const QList<DayColumnConfig>& columns, const QString& id,
    std::optional<QDateTime> date, std::optional<int> profId)
{
    // An id that no column has gives back an equal list.
    QList<DayColumnConfig> made = columns;
    for (DayColumnConfig& column : made) {
        if (column.id != id)
            continue;
        if (date)
            column.date = *date;
        if (profId)
            column.profId = *profId;
    }
    return made;
}

QList<DayColumnConfig> dated(const QList<DayColumnConfig>& columns, const QDateTime& date)
{
    QList<DayColumnConfig> made = columns;
    for (DayColumnConfig& column : made)
        column.date = date;
    return made;
}

} // namespace MultiDayRules

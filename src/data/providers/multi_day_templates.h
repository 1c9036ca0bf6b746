#pragma once

#include "data/models/day_template.h"
#include "data/providers/async_value.h"
#include "data/providers/multi_day_rules.h"
#include "data/providers/state_notifier.h"

#include <QList>

#include <QCoro/QCoroTask>

#include <optional>

class AgendaProviders;
class MultiDayNotifier;
class TypePeriod;

// The day template of each column of the day view, in column order
// (multiDayTemplatesProvider): every column's day asked at once, one request per column, and
// published when all have answered; the first failure fails the whole list. A column whose day
// has no template shows the placeholder day. Fetches again when the columns change and when the
// day view asks (after every appointment reply); only the latest fetch publishes, and the last
// list stays readable while a later fetch runs.
class MultiDayTemplates : public StateNotifier<AsyncValue<QList<DayTemplate>>>
{
    Q_OBJECT
public:
    MultiDayTemplates(
        AgendaProviders* agenda, MultiDayNotifier* columns, QObject* parent = nullptr);

    // The last list fetched; none before the first one.
    const std::optional<QList<DayTemplate>>& lastTemplates() const { return m_last; }

    // Fetches every column's day again.
    void refresh();

    // The day shown for a column whose day has no template: 08:00 to 18:00, "Aucune
    // planification", white, of the default type named and coloured as `defaultTypePeriod`.
    static DayTemplate placeholder(
        const DayColumnConfig& column, const TypePeriod& defaultTypePeriod, const QDateTime& now);

private:
    QCoro::Task<> _fetch();

    AgendaProviders* m_agenda;
    MultiDayNotifier* m_columns;
    std::optional<QList<DayTemplate>> m_last;
    quint64 m_generation = 0;
};

#pragma once

#include "data/models/day_template.h"
#include "data/providers/async_value.h"
#include "data/providers/multi_day_rules.h"
#include "data/providers/state_notifier.h"

#include <QDate>
#include <QList>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <utility>

class AgendaProviders;
class AgendaRdvsResponse;
class MultiDayNotifier;
class TypePeriod;

// The day template of each column of the day view, in column order
// (multiDayTemplatesProvider): every column's day asked at once, one request per column, and
// published when all have answered; the first failure fails the whole list. A column whose day
// has no template shows the placeholder day. Fetches again when the columns change while a day
// view watches, and when the day view asks; only the latest fetch publishes, and the last list
// stays readable while a later fetch runs.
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
    // A new appointment reply of `professional`: the columns of that professional whose day lies
    // in the reply's range take their day from it, without a request; the other columns are
    // fetched again. Nothing is asked when the columns were fetched after a new selection moved
    // the first column (the reply of that selection follows the columns' own fetch); a change
    // of the other columns alone brings no reply, so the next reply is followed.
    void follow(const AgendaRdvsResponse& reply, int professional);
    // Counts `view` as watching until it is destroyed. Column changes are fetched only while a
    // view watches; the others wait for the next refresh or follow.
    void watchedBy(QObject* view);

    // The day shown for a column whose day has no template: 08:00 to 18:00, "Aucune
    // planification", white, of the default type named and coloured as `defaultTypePeriod`.
    static DayTemplate placeholder(
        const DayColumnConfig& column, const TypePeriod& defaultTypePeriod, const QDateTime& now);

    // The day of `column` in `reply`, a reply of the column's professional covering its day.
    static DayTemplate columnDay(const DayColumnConfig& column, const AgendaRdvsResponse& reply);

private:
    struct FollowedReply;

    void _columnsChanged();
    std::optional<std::pair<QDate, int>> _firstColumn() const;
    QCoro::Task<> _fetch(std::shared_ptr<const FollowedReply> followed);

    AgendaProviders* m_agenda;
    MultiDayNotifier* m_columns;
    std::optional<QList<DayTemplate>> m_last;
    // Every column was fetched after a new selection moved the first column, and the reply of
    // that selection has not followed yet.
    bool m_columnsFetched = false;
    // The first column when the columns last changed: what the appointment reply follows.
    std::optional<std::pair<QDate, int>> m_firstColumn;
    int m_watchers = 0;
    quint64 m_generation = 0;
};

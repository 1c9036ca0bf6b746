#pragma once

#include "data/models/json.h"
#include "data/models/log.h"
#include "data/models/rdv.h"
#include "data/providers/async_list_notifier.h"
#include "data/providers/notifier_base.h"

#include <QList>
#include <QString>

#include <optional>

#include <QCoro/QCoroTask>

class AppContainer;

// The three lists of a record's history: its appointments, the reminders that concern it and
// the activity log entries written about it, each in the server's order.
struct RecordHistory
{
    QList<Rdv> appointments;
    QList<Json> reminders;
    QList<Log> logEntries;
};

// One list request of a history load: the table ("agenda.rdv", "public.reminder" or
// "public.log") and its condition.
struct RecordHistoryRequest
{
    QString table;
    QString condition;

    bool operator==(const RecordHistoryRequest&) const = default;
};

// The history of one record, which its history sub-tab renders on changed().
//
// A load asks for its lists one after the other and publishes each as it arrives; a failure is
// logged and ends the load, the lists not yet answered keeping what they had. The newest load
// wins: a newer load overtakes an older one, whose late answers are dropped, as are the answers
// that arrive after the holder is gone (a holder owned by a tab goes with it).
class RecordHistoryHolder : public NotifierBase
{
    Q_OBJECT
public:
    explicit RecordHistoryHolder(AppContainer* container, QObject* parent = nullptr);

    const RecordHistory& lists() const { return m_lists.state().value(); }
    // From the start of a load to its end; an overtaken load leaves it to the newer one.
    bool loading() const { return m_loading; }
    // The logged text of the failure that ended the last load; none while a load runs or after
    // one that succeeded.
    const std::optional<QString>& failure() const { return m_failure; }

    // Loads the lists of `requests`. Answers true once the load has ended (failed or not), so
    // that the holder still exists; false when it was overtaken or the holder is gone.
    QCoro::Task<bool> load(QList<RecordHistoryRequest> requests);

private:
    void _setLoading(bool loading);

    AppContainer* m_container;
    // The lists; each answer is numbered as it is asked for, so that a newer load drops the
    // answers of an older one.
    LatestLoadNotifier<RecordHistory> m_lists;
    bool m_loading = false;
    std::optional<QString> m_failure;
};

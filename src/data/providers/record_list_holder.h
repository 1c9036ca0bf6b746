#pragma once

#include "data/models/mother_object.h"
#include "data/providers/async_list_notifier.h"
#include "data/providers/busy_guard.h"
#include "data/providers/notifier_base.h"
#include "data/services/app_logger.h"
#include "data/services/request_failure.h"
#include "data/services/write_key.h"

#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class AppContainer;
class SpinnerNotifier;

// The texts of one record list: its overlays, its log lines and its toast.
struct RecordListTexts
{
    // The overlay while the rows load ("Chargements des notes en cours...").
    QString loading;
    // Put before a failed load's text in the log.
    QString loadFailed;
    // Put before a failed read of one row's text in the log.
    QString readFailed;
    // The toast once a row is saved ("Note sauvegardée !").
    QString saved;
    // Put before a failed save's text in the log.
    QString saveFailed;
    // The heading of a failed save's notice.
    QString saveHeading = QStringLiteral("Erreur lors de la sauvegarde");
};

// The activity log row that a saved row leaves, filed under the record whose tab lists the row;
// its action follows from the row (DELETE for a deactivated row, UPDATE for a stored one, CREATE
// otherwise) and its value is the row's id.
struct RecordListActivity
{
    // Put in the log description ("Titre: ...").
    QString description;
    // The kind of the row in the log ("CASE").
    QString label;
    // The listing record: its kind code ("person"), id and name.
    QString kind;
    int recordId = 0;
    QString recordName;
};

// What the record list holders share, whatever their rows: the signals, the failure of the last
// load and of the last read, the container's overlay, and the save of a row (RecordListHolder).
class RecordListHolderBase : public NotifierBase
{
    Q_OBJECT
public:
    RecordListHolderBase(AppContainer* container, RecordListTexts texts, QObject* parent = nullptr);

    // Loads the rows again; answers whether this load's rows replaced the ones held.
    virtual QCoro::Task<bool> load() = 0;

    // The log action of `row` once saved: "DELETE", "UPDATE" or "CREATE".
    static QString activityAction(const MotherObject& row);

    // Why the last load that was not overtaken failed; none once a load replaced the rows. The
    // rows held before it stay.
    const std::optional<RequestFailure>& loadFailure() const { return m_loadFailure; }
    // Why the last read of one row failed; none once a read answered.
    const std::optional<RequestFailure>& readFailure() const { return m_readFailure; }

signals:
    // A load's rows replaced the ones held (and cleared the load's failure).
    void rowsLoaded();
    // A load failed: loadFailure() says why, the rows held stay.
    void loadFailed();
    // The selected row was replaced or cleared.
    void selectionChanged();

protected:
    SpinnerNotifier* spinner() const;
    const RecordListTexts& texts() const { return m_texts; }
    // Keeps why a load (a read) failed, logs it, and raises the session announcement for a
    // refused session; the pane tells the rest.
    void loadFailedWith(const RequestFailure& failure);
    void readFailedWith(const RequestFailure& failure);
    void clearLoadFailure() { m_loadFailure.reset(); }
    void clearReadFailure() { m_readFailure.reset(); }
    // Saves `row` under the overlay "Sauvegarde en cours...": a refusal or a failure goes to the
    // container's failure reporter under the texts' heading (a failure is logged too), with
    // `unsaved` naming the work for a refused session and `reopen` offered to bring back what
    // was typed, and answers false, so that the caller keeps what was typed. Once saved, the rows
    // are loaded again, the activity row (if any) is written (a failure of it is logged only),
    // the selection follows the saved row (selectSaved) and the texts' toast shows; answers true.
    // `key` is the action's key (write_key.h).
    QCoro::Task<bool> saveRow(std::shared_ptr<const MotherObject> row, WriteKey key,
        std::optional<RecordListActivity> activity, QString unsaved = {},
        std::function<void()> reopen = {});
    // A row just saved: a new one (id 0) clears the selection, the selected one replaces it.
    virtual void selectSaved(const MotherObject& row) = 0;

private:
    void _reportSession(const RequestFailure& failure);

    AppContainer* m_container;
    RecordListTexts m_texts;
    std::optional<RequestFailure> m_loadFailure;
    std::optional<RequestFailure> m_readFailure;
};

// Runs `task`; keeps why it failed in `failure` before the failure goes on to the awaiter.
template<typename V>
QCoro::Task<V> keepingFailure(
    QCoro::Task<V> task, std::shared_ptr<std::optional<RequestFailure>> failure)
{
    try {
        co_return co_await std::move(task);
    } catch (const std::exception& error) {
        *failure = RequestFailure::fromException(error);
        throw;
    }
}

// The list of one record sub-tab (notes, documents, forms): the rows loaded for the record, the
// ones its filter keeps, the row selected, and the save of a row that adds it or switches its
// state. The tab renders what it holds, on rowsLoaded() and selectionChanged().
//
// A load raises the texts' overlay. The newest load wins: a load overtaken by a newer one is
// dropped, as is an answer that arrives after the holder is gone (a holder owned by a tab goes
// with it); a failed load is logged, keeps the rows held and says why (loadFailure(),
// loadFailed()). Reads of one row to select work the same way among themselves.
template<typename T> class RecordListHolder : public RecordListHolderBase
{
public:
    // Starts a load of the rows (the tab's condition at that moment).
    using Load = std::function<QCoro::Task<QList<T>>()>;
    // The rows that the tab lists among the loaded ones, in its order.
    using Filter = std::function<QList<T>(const QList<T>&)>;

    RecordListHolder(AppContainer* container, RecordListTexts texts, Load load, Filter filter,
        QObject* parent = nullptr)
        : RecordListHolderBase(container, std::move(texts), parent)
        , m_load(std::move(load))
        , m_filter(std::move(filter))
        , m_loads(AsyncValue<QList<T>>::data({}))
        , m_reads(AsyncValue<T>::data({}))
    { }

    const QList<T>& loaded() const { return m_loaded; }
    QList<T> filtered() const { return m_filter(m_loaded); }
    // The loaded row whose id is `id`; none when no row has it.
    std::optional<T> byId(int id) const
    {
        for (const T& row : m_loaded) {
            if (row.id == id)
                return row;
        }
        return std::nullopt;
    }

    const std::optional<T>& selected() const { return m_selected; }
    // Replaces or clears the selected row (and the failure of the last read).
    void select(std::optional<T> row)
    {
        clearReadFailure();
        _setSelected(std::move(row));
    }

    QCoro::Task<bool> load() override
    {
        BusyGuard busy(spinner(), texts().loading);
        auto failure = std::make_shared<std::optional<RequestFailure>>();
        const std::optional<AsyncValue<QList<T>>> answer
            = co_await m_loads.latest(keepingFailure(m_load(), failure));
        // Dropped: overtaken by a newer load, or the holder is gone.
        if (!answer)
            co_return false;
        if (answer->hasError()) {
            loadFailedWith(failure->value_or(RequestFailure::fromText(answer->error())));
            co_return false;
        }
        clearLoadFailure();
        m_loaded = answer->value();
        emit rowsLoaded();
        emit changed();
        co_return true;
    }

    // Selects `row` as `read` answers it; a failed read selects `row` as listed and says why
    // (readFailure()). Answers false when the read was overtaken or the holder is gone.
    QCoro::Task<bool> selectRead(T row, QCoro::Task<T> read)
    {
        auto failure = std::make_shared<std::optional<RequestFailure>>();
        const std::optional<AsyncValue<T>> answer
            = co_await m_reads.latest(keepingFailure(std::move(read), failure));
        if (!answer)
            co_return false;
        if (answer->hasError()) {
            readFailedWith(failure->value_or(RequestFailure::fromText(answer->error())));
            _setSelected(std::move(row));
        } else {
            select(answer->value());
        }
        co_return true;
    }

    // Saves `row` (a new row, or a state switch) as saveRow does.
    QCoro::Task<bool> save(T row, WriteKey key,
        std::optional<RecordListActivity> activity = std::nullopt, QString unsaved = {},
        std::function<void()> reopen = {})
    {
        return saveRow(std::make_shared<const T>(std::move(row)), std::move(key),
            std::move(activity), std::move(unsaved), std::move(reopen));
    }

protected:
    void selectSaved(const MotherObject& row) override
    {
        const int id = row.id.value_or(0);
        if (id == 0)
            select(std::nullopt);
        else if (m_selected && m_selected->id == id)
            select(static_cast<const T&>(row));
    }

private:
    void _setSelected(std::optional<T> row)
    {
        m_selected = std::move(row);
        emit selectionChanged();
        emit changed();
    }

    Load m_load;
    Filter m_filter;
    LatestLoadNotifier<QList<T>> m_loads;
    LatestLoadNotifier<T> m_reads;
    QList<T> m_loaded;
    std::optional<T> m_selected;
};

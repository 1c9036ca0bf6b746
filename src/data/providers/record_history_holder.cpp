/*
 * Loads a record's history list by list and hands each answer to the views. load awaits the
 * requests in turn; withList turns one into a server call and returns a full RecordHistory in
 * which that one list is new. The result goes through m_lists, whose change signal is forwarded as
 * the holder's own.
 */
#include "data/providers/record_history_holder.h"

#include "data/providers/app_container.h"
#include "data/services/api_service.h"
#include "data/services/app_logger.h"

#include <nlohmann/json.hpp>

namespace {
std::optional<Json> rawHistoryRow(const Json& row)
{
    return row;
}

// `lists` with the list that `request` asks for replaced by the server's answer.
QCoro::Task<RecordHistory> withList(
    ApiService* api, RecordHistoryRequest request, RecordHistory lists)
{
    if (request.table == QStringLiteral("agenda.rdv")) {
        lists.appointments
            = co_await api->getListObject<Rdv>(request.table, request.condition, &Rdv::fromJson);
    } else if (request.table == QStringLiteral("public.reminder")) {
        lists.reminders
            = co_await api->getListObject<Json>(request.table, request.condition, &rawHistoryRow);
    } else {
        AppLogger::info(request.condition);
        lists.logEntries
            = co_await api->getListObject<Log>(request.table, request.condition, &Log::fromJson);
    }
    co_return lists;
}
} // namespace

RecordHistoryHolder::RecordHistoryHolder(AppContainer* container, QObject* parent)
    : NotifierBase(parent)
    , m_container(container)
    , m_lists(AsyncValue<RecordHistory>::data({}))
{
    connect(&m_lists, &NotifierBase::changed, this, &NotifierBase::changed);
}

QCoro::Task<bool> RecordHistoryHolder::load(QList<RecordHistoryRequest> requests)
{
    ApiService* api = m_container->apiServiceProvider();
    // Cleared before _setLoading emits changed(), so that listeners don't see the old failure
    // beside the new load.
    m_failure.reset();
    _setLoading(true);
    for (RecordHistoryRequest& request : requests) {
        // lists() is read anew on each turn, so a request starts from what the previous one
        // stored; a copy taken before the loop would undo it.
        const std::optional<AsyncValue<RecordHistory>> answer
            = co_await m_lists.latest(withList(api, std::move(request), lists()));
        // Dropped: overtaken by a newer load, or the holder is gone.
        if (!answer)
            co_return false;
        // The error isn't stored in m_lists, so lists() keeps the last good value.
        if (answer->hasError()) {
            AppLogger::error(
                QStringLiteral("Erreur lors du chargement de l'historique: ") + answer->error());
            m_failure = answer->error();
            break;
        }
        m_lists.setState(*answer);
    }
    _setLoading(false);
    co_return true;
}

void RecordHistoryHolder::_setLoading(bool loading)
{
    m_loading = loading;
    emit changed();
}

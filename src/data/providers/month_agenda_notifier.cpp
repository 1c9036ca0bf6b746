/*
 * Fetches one month of the agenda and publishes loading, then the answer, unless a newer fetch or
 * a reset has overtaken it.
 */
#include "data/providers/month_agenda_notifier.h"

#include "data/services/agenda_api_service.h"

namespace {
using MonthValue = AsyncValue<AgendaMonthResponse>;
} // namespace

MonthAgendaNotifier::MonthAgendaNotifier(AgendaApiService* service,
    StateNotifier<int>* professional, const StateNotifier<std::optional<QString>>* token,
    QObject* parent)
    : LatestLoadNotifier(MonthValue::loading(), parent)
    , m_service(service)
    , m_professional(professional)
    , m_token(token)
{ }

QCoro::Task<> MonthAgendaNotifier::fetchMonthData(QDate date)
{
    if (!m_token->state())
        co_return;
    // Connected by the first fetch and cut by reset(), so several changes of professional with no
    // fetch between them cause a single reset.
    if (!m_professionalWatch)
        m_professionalWatch
            = connect(m_professional, &NotifierBase::changed, this, &MonthAgendaNotifier::reset);
    // The request starts before loading is published, so a fetch made by a watcher of that change
    // comes after this one.
    QCoro::Task<std::optional<MonthValue>> newest
        = latest(m_service->fetchMonthAgenda(m_professional->state(), date));
    setState(MonthValue::loading());
    if (std::optional<MonthValue> answer = co_await std::move(newest))
        setState(std::move(*answer));
}

void MonthAgendaNotifier::reset()
{
    disconnect(m_professionalWatch);
    m_professionalWatch = {};
    dropPendingLoad();
    setState(MonthValue::loading());
    emit replaced();
}

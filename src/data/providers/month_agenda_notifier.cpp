#include "data/providers/month_agenda_notifier.h"

#include "data/services/agenda_api_service.h"
#include "data/services/app_exception.h"

#include <QPointer>

namespace {
using MonthValue = AsyncValue<AgendaMonthResponse>;
} // namespace

MonthAgendaNotifier::MonthAgendaNotifier(
    AgendaApiService* service, StateNotifier<int>* professional, QObject* parent)
    : StateNotifier(MonthValue::loading(), parent)
    , m_service(service)
    , m_professional(professional)
{ }

QCoro::Task<> MonthAgendaNotifier::fetchMonthData(QDate date)
{
    if (!m_professionalWatch)
        m_professionalWatch
            = connect(m_professional, &NotifierBase::changed, this, &MonthAgendaNotifier::reset);
    const quint64 generation = ++m_generation;
    setState(MonthValue::loading());
    QPointer<MonthAgendaNotifier> self(this);
    std::optional<MonthValue> result;
    try {
        result
            = MonthValue::data(co_await m_service->fetchMonthAgenda(m_professional->state(), date));
    } catch (const std::exception& error) {
        result = MonthValue::error(exceptionText(error));
    }
    if (self && generation == m_generation)
        setState(std::move(*result));
}

void MonthAgendaNotifier::reset()
{
    disconnect(m_professionalWatch);
    m_professionalWatch = {};
    ++m_generation;
    setState(MonthValue::loading());
    emit replaced();
}

#include "data/providers/multi_day_templates.h"

#include "data/models/type_period.h"
#include "data/providers/agenda_providers.h"
#include "data/providers/multi_day_notifier.h"
#include "data/services/agenda_api_service.h"
#include "data/services/app_exception.h"
#include "data/services/detached_task.h"
#include "utils/helper.h"

#include <QPointer>

#include <exception>
#include <vector>

namespace {
using TemplatesValue = AsyncValue<QList<DayTemplate>>;
} // namespace

MultiDayTemplates::MultiDayTemplates(
    AgendaProviders* agenda, MultiDayNotifier* columns, QObject* parent)
    : StateNotifier(TemplatesValue::loading(), parent)
    , m_agenda(agenda)
    , m_columns(columns)
{
    connect(columns, &NotifierBase::changed, this, &MultiDayTemplates::refresh);
}

void MultiDayTemplates::refresh()
{
    runDetached(_fetch(), QStringLiteral("Colonnes du jour"));
}

DayTemplate MultiDayTemplates::placeholder(
    const DayColumnConfig& column, const TypePeriod& defaultTypePeriod, const QDateTime& now)
{
    DayType type;
    type.id = 0;
    type.idClient = 0;
    type.isDeleted = 0;
    type.idScaleDay = 0;
    type.isDefault = 1;
    type.name = defaultTypePeriod.name;
    type.color = defaultTypePeriod.color;
    type.key = QStringLiteral("08:00");
    type.value = QStringLiteral("18:00");
    type.createDate = now;
    type.updateDate = now;
    DayTemplate day;
    day.id = 0;
    day.idClient = 0;
    day.isDeleted = 0;
    day.useridCreate = 0;
    day.idDay = 0;
    day.idContact = column.profId;
    day.day = Helper::getStringFromDatetime(column.date);
    day.color = QStringLiteral("#FFFFFF");
    day.dayMessage = QStringLiteral("Aucune planification");
    day.key = QStringLiteral("08:00");
    day.value = QStringLiteral("18:00");
    day.createDate = now;
    day.updateDate = now;
    day.dayType = type;
    return day;
}

QCoro::Task<> MultiDayTemplates::_fetch()
{
    const quint64 generation = ++m_generation;
    const QList<DayColumnConfig> columns = m_columns->state();
    if (columns.isEmpty()) {
        m_last = QList<DayTemplate>();
        setState(TemplatesValue::data({}));
        co_return;
    }
    if (!m_last && !state().isLoading())
        setState(TemplatesValue::loading());
    QPointer<MultiDayTemplates> self(this);
    AgendaApiService* service = m_agenda->agendaApiService();
    // Every request starts now; they are awaited in column order.
    std::vector<QCoro::Task<AgendaRdvsResponse>> requests;
    for (const DayColumnConfig& column : columns) {
        const QString day = Helper::getStringFromDatetime(column.date);
        requests.push_back(service->fetchDayOrWeekRdvs(day, day, column.profId));
    }
    QList<DayTemplate> templates;
    std::optional<QString> failure;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        try {
            const AgendaRdvsResponse reply = co_await std::move(requests[static_cast<size_t>(i)]);
            const QString day = Helper::getStringFromDatetime(columns[i].date);
            std::optional<DayTemplate> found;
            for (const DayTemplate& candidate : reply.lstDayTemplate) {
                if (candidate.day == day) {
                    found = candidate;
                    break;
                }
            }
            DayTemplate shown = found.value_or(
                placeholder(columns[i], reply.defaultTypePeriod, QDateTime::currentDateTime()));
            // The column's appointments travel beside the days in the reply.
            if (shown.lstRdv.isEmpty()) {
                for (const Rdv& rdv : reply.lstRdv) {
                    if (rdv.dateRdv.left(10) == day)
                        shown.lstRdv.append(rdv);
                }
            }
            templates.append(shown);
        } catch (const std::exception& error) {
            if (!failure)
                failure = exceptionText(error);
        }
    }
    if (!self || generation != m_generation)
        co_return;
    if (failure) {
        setState(TemplatesValue::error(*failure));
        co_return;
    }
    m_last = templates;
    setState(TemplatesValue::data(templates));
}

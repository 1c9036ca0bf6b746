/*
 * Turns a list setup, a record and a date window into the condition of a load by handing its state
 * to RecordListRules; setRecord has to run first, or the condition names an empty kind and id 0.
 */
#include "data/providers/record_list_filter.h"

#include "data/providers/app_container.h"
#include "data/providers/settings_notifier2.h"

RecordListFilter::RecordListFilter(
    AppContainer* container, RecordListSetup setup, std::function<QDateTime()> clock)
    : m_setup(std::move(setup))
    , m_clock(clock ? std::move(clock) : [] { return QDateTime::currentDateTime(); })
{
    int months = RecordListRules::defaultMonthsBack;
    if (container)
        months = container->appSettingsProvider()->getSetting<int>(
            m_setup.monthsSetting, RecordListRules::defaultMonthsBack);
    m_window = RecordListRules::startWindow(m_clock().date(), months);
}

void RecordListFilter::setRecord(const MotherObject& record)
{
    m_kind = RecordListRules::kindCode(record);
    m_recordId = record.id.value_or(0);
}

QString RecordListFilter::condition() const
{
    return RecordListRules::condition(
        m_kind, m_recordId, m_window, m_setup.dateColumn, m_inactive, m_setup.orderSuffix);
}

void RecordListFilter::clearWindow()
{
    // Counts back the default months, not the setting's, and ends at the current time instead of
    // midnight.
    m_window = RecordListRules::clearedWindow(m_clock());
}

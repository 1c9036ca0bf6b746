/*
 * Steps the month by reading the notifier's current date, passing it through AgendaSelectionRules
 * and setting the result back; no date is kept here.
 */
#include "data/providers/calendar_navigator.h"

#include "data/providers/agenda_selection_rules.h"

CalendarNavigator::CalendarNavigator(StateNotifier<QDateTime>* calendarViewDate, QObject* parent)
    : QObject(parent)
    , m_calendarViewDate(calendarViewDate)
{ }

void CalendarNavigator::goToNextMonth()
{
    m_calendarViewDate->setState(AgendaSelectionRules::nextMonth(m_calendarViewDate->state()));
}

void CalendarNavigator::goToPreviousMonth()
{
    m_calendarViewDate->setState(AgendaSelectionRules::previousMonth(m_calendarViewDate->state()));
}

#pragma once

#include "data/providers/state_notifier.h"

#include <QDateTime>
#include <QObject>

// Moves the month shown by the month calendar (calendarViewDateProvider) a month on or back.
class CalendarNavigator : public QObject
{
    Q_OBJECT
public:
    explicit CalendarNavigator(
        StateNotifier<QDateTime>* calendarViewDate, QObject* parent = nullptr);

    void goToNextMonth();
    void goToPreviousMonth();

private:
    StateNotifier<QDateTime>* m_calendarViewDate;
};

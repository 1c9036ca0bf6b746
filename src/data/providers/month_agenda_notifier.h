#pragma once

#include "data/models/agenda_month_response.h"
#include "data/providers/async_list_notifier.h"

#include <QDate>
#include <QMetaObject>

#include <QCoro/QCoroTask>

class AgendaApiService;

// The month reply of the selected professional that feeds the month calendar
// (monthAgendaProvider). Starts as loading; each fetch goes to loading, then to the reply or to
// the error (no toast and no logoff: the service logs the failure). Only the latest fetch since
// the last reset publishes.
//
// reset() stands for a new holder: the value goes back to loading, a fetch still running is
// forgotten, and replaced() tells the month calendar to fetch again. The agenda group resets it
// when the token or the held user changes; it resets itself when the selected professional
// changes once a fetch has run.
class MonthAgendaNotifier : public LatestLoadNotifier<AgendaMonthResponse>
{
    Q_OBJECT
public:
    // `service` and `professional` (the selected professional's contact id) outlive the holder.
    MonthAgendaNotifier(
        AgendaApiService* service, StateNotifier<int>* professional, QObject* parent = nullptr);

    // Loads the month of `date` (the month calendar passes the first day it shows) for the
    // selected professional.
    QCoro::Task<> fetchMonthData(QDate date);
    // Back to loading, as a new holder; emits replaced().
    void reset();

signals:
    // The holder was reset: its watchers fetch again.
    void replaced();

private:
    AgendaApiService* m_service;
    StateNotifier<int>* m_professional;
    QMetaObject::Connection m_professionalWatch;
};

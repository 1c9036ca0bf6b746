#pragma once

#include "data/models/agenda_month_response.h"
#include "data/providers/async_list_notifier.h"

#include <QDate>
#include <QMetaObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class AgendaApiService;

// The month reply of the selected professional that feeds the month calendar
// (monthAgendaProvider). Starts as loading; each fetch goes to loading, then to the reply or to
// the error (no toast and no logoff: the service logs the failure). Only the latest fetch since
// the last reset publishes. Nothing is asked while no session's token is held (a locked window, a
// sign-in on its way): the sign-in's token resets the holder, and that reset's fetch reads the
// month once.
//
// reset() stands for a new holder: the value goes back to loading, a fetch still running is
// forgotten, and replaced() tells the month calendar to fetch again. The agenda group resets it
// when the token or the held user changes; it resets itself when the selected professional
// changes once a fetch has run.
class MonthAgendaNotifier : public LatestLoadNotifier<AgendaMonthResponse>
{
    Q_OBJECT
public:
    // `service`, `professional` (the selected professional's contact id) and `token` (the
    // session's token, none while signed out) outlive the holder.
    MonthAgendaNotifier(AgendaApiService* service, StateNotifier<int>* professional,
        const StateNotifier<std::optional<QString>>* token, QObject* parent = nullptr);

    // Loads the month of `date` (the month calendar passes the first day it shows) for the
    // selected professional; does nothing while no token is held.
    QCoro::Task<> fetchMonthData(QDate date);
    // Back to loading, as a new holder; emits replaced().
    void reset();

signals:
    // The holder was reset: its watchers fetch again.
    void replaced();

private:
    AgendaApiService* m_service;
    StateNotifier<int>* m_professional;
    const StateNotifier<std::optional<QString>>* m_token;
    QMetaObject::Connection m_professionalWatch;
};

/*
 * Drives the session state with two single-shot timers that run one after the other: with the
 * default limits, an untouched session warns after 40 minutes and expires at 45. The constructor
 * starts neither. A refusal stops both, and the methods that could start them again return early
 * while it lasts.
 */
#include "data/providers/session_notifier.h"

SessionNotifier::SessionNotifier(
    QObject* parent, std::chrono::milliseconds inactivity, std::chrono::milliseconds expiry)
    : StateNotifier(SessionState::SessionActive, parent)
{
    // Precise: a coarse timer may fire up to 5% early, minutes before the 40 minutes are over.
    for (QTimer* timer : { &m_inactivityTimer, &m_expiryTimer }) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
    }
    m_inactivityTimer.setInterval(inactivity);
    m_expiryTimer.setInterval(expiry);
    connect(&m_inactivityTimer, &QTimer::timeout, this, [this] {
        _setSession(SessionState::SessionWarning);
        m_expiryTimer.start();
    });
    connect(&m_expiryTimer, &QTimer::timeout, this,
        [this] { _setSession(SessionState::SessionExpired); });
}

void SessionNotifier::resetTimer()
{
    if (isRefusedByServer())
        return;
    _setSession(SessionState::SessionActive);
    m_expiryTimer.stop();
    m_inactivityTimer.start();
}

void SessionNotifier::triggerWarning()
{
    if (isRefusedByServer())
        return;
    // An inactivity timeout left pending would fire during the warning and start the expiry
    // countdown afresh.
    m_inactivityTimer.stop();
    m_expiryTimer.stop();
    _setSession(SessionState::SessionWarning);
    m_expiryTimer.start();
}

void SessionNotifier::refuseSession()
{
    m_inactivityTimer.stop();
    m_expiryTimer.stop();
    _setSession(SessionState::SessionRefused);
}

void SessionNotifier::restart()
{
    m_inactivityTimer.stop();
    m_expiryTimer.stop();
    // Set directly, because resetTimer returns early on a refused session and would also start the
    // inactivity timer.
    _setSession(SessionState::SessionActive);
}

void SessionNotifier::_setSession(SessionState session)
{
    if (state() != session)
        setState(session);
}

#pragma once

#include "data/providers/session_state.h"
#include "data/providers/state_notifier.h"

#include <QTimer>

#include <chrono>

// The inactivity session and its two one-shot timers. A pointer press restarts the inactivity
// timer; when it runs out the state becomes SessionWarning and the expiry timer starts; when
// that one runs out the state becomes SessionExpired. A server that refuses the session's token
// makes it SessionRefused, which neither timer nor pointer press leaves: only a new sign-in
// (restart). Nothing runs before the first press or warning. Setting the state it already has
// notifies nobody.
class SessionNotifier : public StateNotifier<SessionState>
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultInactivity { std::chrono::seconds(2400) };
    static constexpr std::chrono::milliseconds defaultExpiry { std::chrono::seconds(300) };

    explicit SessionNotifier(QObject* parent = nullptr,
        std::chrono::milliseconds inactivity = defaultInactivity,
        std::chrono::milliseconds expiry = defaultExpiry);

    // Every pointer press in the window, and a renewed token: back to active, the inactivity
    // timer restarted, the expiry timer cancelled. Does nothing once the session is refused.
    void resetTimer();
    // The warning at once, as when the inactivity timer runs out: the expiry timer restarted,
    // no inactivity timer until the next resetTimer. Does nothing once the session is refused.
    void triggerWarning();
    // A server call found the session's token refused: SessionRefused at once, both timers
    // stopped, however often it is called.
    void refuseSession();
    // A new sign-in: active again, refused or not; the timers wait for the next pointer press.
    void restart();
    bool isRefusedByServer() const { return state() == SessionState::SessionRefused; }

private:
    void _setSession(SessionState session);

    QTimer m_inactivityTimer;
    QTimer m_expiryTimer;
};

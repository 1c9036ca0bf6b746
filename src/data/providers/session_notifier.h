#pragma once

#include "data/providers/session_state.h"
#include "data/providers/state_notifier.h"

#include <QTimer>

#include <chrono>

// The inactivity session and its two one-shot timers. A pointer press restarts the inactivity
// timer; when it runs out the state becomes SessionWarning and the expiry timer starts; when
// that one runs out the state becomes SessionExpired. Nothing runs before the first press or
// warning. Setting the state it already has notifies nobody.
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
    // timer restarted, the expiry timer cancelled.
    void resetTimer();
    // A server call found the session expired: the warning at once, the expiry timer restarted,
    // no inactivity timer until the next resetTimer.
    void triggerWarning();
    // Whether the warning came from a server that refused the session's token (triggerWarning)
    // rather than from inactivity; false again from the next resetTimer.
    bool isRefusedByServer() const { return m_refusedByServer; }

private:
    void _setSession(SessionState session);

    QTimer m_inactivityTimer;
    QTimer m_expiryTimer;
    bool m_refusedByServer = false;
};

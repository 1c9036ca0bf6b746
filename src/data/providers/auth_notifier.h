#pragma once

#include "data/providers/state_notifier.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>
#include <utility>

class AppContainer;
class User;

// Holds the session token; none means signed out. The program always starts signed out. The
// login window publishes the token last, once the user, the tenant and the settings are in
// place; logging off drops it.
class AuthNotifier : public StateNotifier<std::optional<QString>>
{
    Q_OBJECT
public:
    explicit AuthNotifier(AppContainer* container);

    AppContainer* container() const { return m_container; }

    // Publishes `token` (the root view switches to the main window at once), keeps it for
    // renewals, gives a locked window back, then saves the window size as the login window's size
    // when the settings are loaded, without waiting for that save. When a user or tenant other than
    // the one of the previous sign-in signs in, that user's state is cleared first. A failure to
    // keep the token is thrown after the token is published.
    QCoro::Task<> login(QString token);
    // Opens a collapsed right sidebar, sets its width to 300, forgets the kept token and drops
    // the token (the root view switches at once). The server access keeps the session's token
    // until the sidebar's setting is saved, then forgets it too. The signed-in user and tenant
    // stay until the next sign-in.
    void logoff();
    // The user's own sign-out: logs off, and the next sign-in, of the same user or another,
    // starts afresh (beginSignIn). From a locked window (whose token went with the lock) it only
    // lifts the lock: the sidebars stay as they were, and nothing of them is saved.
    void signOut();
    // The server refused the session's token, or the inactivity sign-out came: the window is
    // locked (SessionLock) and its token dropped as logoff() drops it, but the sidebars stay as
    // they were, so that the views and what was typed wait for the same user's return as left.
    // Does nothing when no token is held. A refusal reported to the session holder
    // (SessionNotifier::refuseSession) comes here as well.
    void lock();
    // True when `user` is the user of the last sign-in coming back (same user, same tenant), with
    // no sign-out since: the locked window is given back to them as it was.
    bool isReturnOf(const User& user) const;
    // Called by the login window before it puts `user` in place: after a sign-out, or when
    // another user or tenant than the last one signs in, drops what was held for the last user
    // (AppContainer::clearUserState). The views of the last session are gone by then. login()
    // does the same for a sign-in that did not pass here.
    void beginSignIn(const User& user);
    // Asks the server for a new token with the current one and publishes it. A missing kept
    // token or a refused renewal locks the window (lock) and answers false; any other failure is
    // logged and answers false without logging off. Never throws.
    QCoro::Task<bool> refreshToken();

private:
    // Drops the token as logoff() does, without touching the sidebars.
    void _logoffBehindLock();
    // Forgets the stored token and keeps the session's as the sign-in's; answers it.
    QString _keepTokenForSignIn();
    void _forgetPreviousUserIfReplaced(std::pair<int, int> signingIn);
    // Forgets the sign-in's `token` once `pendingSave` and the settings writes it joined are
    // done, unless a sign-in came meanwhile.
    QCoro::Task<> _dropServerToken(QCoro::Task<> pendingSave, QString token);
    // Forgets the sign-in's `token` now, or once the settings writes on their way are done.
    void _dropWhenSettingsWritten(const QString& token);
    void _dropSignInToken(const QString& token);

    AppContainer* m_container;
    // The user id and tenant of the last sign-in that published a token.
    std::optional<std::pair<int, int>> m_lastSignIn;
    // Set by signOut: the next sign-in starts afresh whoever signs in.
    bool m_freshStartDue = false;
};

#pragma once

#include "data/models/user.h"
#include "data/providers/notifier_base.h"

#include <QString>

#include <optional>

// The signed-in session of one state container: the connected user, the tenant ("id_client"),
// the user's rights and every cache tied to that user. Helper::connectedUser, Helper::userTous,
// Helper::connectedUserHasPermission and currentClientId() read the root container's session.
// Notifies after every change.
class SignedInSession : public NotifierBase
{
    Q_OBJECT
public:
    using NotifierBase::NotifierBase;

    // The user the client works for; userTous() until the login window sets one. Logging off
    // keeps it.
    const User& connectedUser();
    void setConnectedUser(const User& user);
    // The user the login window set; none before (connectedUser then answers the placeholder).
    const std::optional<User>& signedInUser() const { return m_user; }
    // The placeholder "Tous" standing for all professionals together: made on first use, with
    // the tenant of that moment, and kept for the life of the session.
    const User& userTous();
    // Whether the connected user holds `right`.
    bool connectedUserHasPermission(const QString& right);

    // The tenant of the signed-in user: of every save, of the agenda addresses and of the list
    // conditions. 0 until the login window sets it; logging off keeps it.
    int clientId() const { return m_clientId; }
    void setClientId(int id);

    // The token of the sign-in in progress: the login window reads the user's settings with it
    // before the token holder publishes the token. Logging off forgets it.
    const std::optional<QString>& signInToken() const { return m_signInToken; }
    void setSignInToken(const std::optional<QString>& token);

    // Whether a user or a tenant has been set since the session began.
    bool isSignedIn() const { return m_user.has_value() || m_clientId != 0; }
    // Back to the state before any sign-in: no user, tenant 0, no sign-in token, the placeholder
    // and every cache of the user forgotten.
    void clear();

private:
    std::optional<User> m_user;
    std::optional<User> m_tous;
    int m_clientId = 0;
    std::optional<QString> m_signInToken;
};

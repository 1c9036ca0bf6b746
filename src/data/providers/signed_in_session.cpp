/*
 * Holds the signed-in user, client id and token, and emits changed() on every set, even of an
 * equal value. Without a user, connectedUser() falls back to a placeholder built on first use.
 */
#include "data/providers/signed_in_session.h"

#include "data/models/pure_helper.h"

const User& SignedInSession::connectedUser()
{
    // The reference points into this object: copy the user before clear() or a co_await.
    return m_user ? *m_user : userTous();
}

void SignedInSession::setConnectedUser(const User& user)
{
    m_user = user;
    emit changed();
}

const User& SignedInSession::userTous()
{
    if (!m_tous) {
        User placeholder;
        placeholder.createDate = PureHelper::updateDate();
        placeholder.updateDate = placeholder.createDate;
        placeholder.id = 0;
        placeholder.idClient = m_clientId;
        placeholder.isDeleted = 0;
        placeholder.useridCreate = 0;
        placeholder.key = QStringLiteral("Tous");
        placeholder.idContact = 0;
        m_tous = placeholder;
    }
    return *m_tous;
}

bool SignedInSession::connectedUserHasPermission(const QString& right)
{
    return connectedUser().hasPermission(right);
}

void SignedInSession::setClientId(int id)
{
    m_clientId = id;
    emit changed();
}

void SignedInSession::setSignInToken(const std::optional<QString>& token)
{
    m_signInToken = token;
    emit changed();
}

void SignedInSession::clear()
{
    m_user.reset();
    // Dropped too, so that the next placeholder takes the client id held then.
    m_tous.reset();
    m_clientId = 0;
    m_signInToken.reset();
    emit changed();
}

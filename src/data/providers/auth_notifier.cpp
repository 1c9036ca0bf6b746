#include "data/providers/auth_notifier.h"

#include "data/models/decimal_text.h"
#include "data/models/ordered_text_map.h"
#include "data/models/user.h"
#include "data/platform/window_manager.h"
#include "data/providers/app_container.h"
#include "data/providers/failure_reporter.h"
#include "data/providers/right_sidebar_collapsed.h"
#include "data/providers/session_lock.h"
#include "data/providers/session_notifier.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/sidebar_providers.h"
#include "data/providers/signed_in_session.h"
#include "data/services/api_service.h"
#include "data/services/app_exception.h"
#include "data/services/app_logger.h"
#include "data/services/detached_task.h"

#include <QPointer>

namespace {
constexpr double signedOutRightSidebarWidth = 300.0;
} // namespace

AuthNotifier::AuthNotifier(AppContainer* container)
    : StateNotifier(std::nullopt, container)
    , m_container(container)
{
    // Every refused token takes the one road to the lock, whoever met it.
    SessionNotifier* session = container->sessionProvider();
    connect(session, &NotifierBase::changed, this, [this, session] {
        if (session->isRefusedByServer())
            lock();
    });
}

QCoro::Task<> AuthNotifier::login(QString token)
{
    SignedInSession* session = m_container->signedInSession();
    _forgetPreviousUserIfReplaced({ session->connectedUser().id.value_or(0), session->clientId() });
    // A new session. The same user back at a locked window finds the refused saves offered
    // again; anyone else starts with nothing of the last session.
    const bool returning = m_container->sessionLock()->keepsWork();
    m_container->sessionProvider()->restart();
    if (!returning)
        m_container->failureReporter()->clearUnsavedWork();
    setState(token);
    m_container->sessionLock()->release();
    if (returning)
        m_container->failureReporter()->offerRefusedWork();
    QPointer<AuthNotifier> self(this);
    QPointer<ApiService> api(m_container->apiServiceProvider());
    co_await api->persistTokens(token);
    if (!self)
        co_return;
    SettingsNotifier2* settings = m_container->appSettingsProvider();
    if (returning)
        runDetached(settings->sendUnstoredAgain(),
            QStringLiteral("Préférences non enregistrées envoyées de nouveau"));
    WindowManager* window = WindowManager::instance();
    if (!settings->state().hasValue() || !window)
        co_return;
    const QSize size = window->size();
    OrderedTextMap changes;
    changes.insert(QStringLiteral("loginPrefWidth"), decimalText(size.width()));
    changes.insert(QStringLiteral("loginPrefHeight"), decimalText(size.height()));
    runDetached(settings->saveSettingsLocalServer(changes),
        QStringLiteral("Sauvegarde de la taille de la fenêtre de connexion"));
}

void AuthNotifier::logoff()
{
    // The sidebar opens and its setting is saved while the session's token is still held, as
    // the sign-in's token; the view switches at once, and that token goes when the save is done.
    const QString token = _keepTokenForSignIn();
    SidebarProviders* sidebars = m_container->sidebars();
    QCoro::Task<> panelSaved = sidebars->rightSidebarCollapsedProvider()->setCollapsed();
    sidebars->rightSidebarWidthProvider()->setState(signedOutRightSidebarWidth);
    setState(std::nullopt);
    runDetached(_dropServerToken(std::move(panelSaved), token), QStringLiteral("Fin de session"));
}

void AuthNotifier::_logoffBehindLock()
{
    // The window stays as it is behind the lock's panel: its sidebars neither move nor are
    // saved, so nothing waits for the token but the settings writes already on their way.
    const QString token = _keepTokenForSignIn();
    setState(std::nullopt);
    _dropWhenSettingsWritten(token);
}

QString AuthNotifier::_keepTokenForSignIn()
{
    // The stored token goes at once; the session's token stays as the sign-in's until the
    // settings writes under it are done.
    const std::optional<QString> held = m_container->token();
    m_container->apiServiceProvider()->clearStoredToken();
    m_container->signedInSession()->setSignInToken(held);
    return held.value_or(QString());
}

void AuthNotifier::signOut()
{
    // At the lock, the token went with the lock and the window behind it is given up as it
    // stands: the sidebars stay as the user left them.
    const bool locked = m_container->sessionLock()->isLocked();
    m_container->sessionLock()->release();
    if (!locked)
        logoff();
    m_freshStartDue = true;
}

void AuthNotifier::lock()
{
    if (!state())
        return;
    SessionNotifier* session = m_container->sessionProvider();
    const bool told = session->isRefusedByServer();
    m_container->sessionLock()->lock();
    _logoffBehindLock();
    // The session is over for every view (the warning's count-down ends); told once.
    if (!told)
        session->refuseSession();
}

bool AuthNotifier::isReturnOf(const User& user) const
{
    return !m_freshStartDue && m_lastSignIn
        && *m_lastSignIn == std::pair<int, int> { user.id.value_or(0), user.idClient };
}

void AuthNotifier::beginSignIn(const User& user)
{
    _forgetPreviousUserIfReplaced({ user.id.value_or(0), user.idClient });
}

QCoro::Task<> AuthNotifier::_dropServerToken(QCoro::Task<> pendingSave, QString token)
{
    QPointer<AuthNotifier> self(this);
    co_await std::move(pendingSave);
    if (self)
        self->_dropWhenSettingsWritten(token);
}

void AuthNotifier::_dropWhenSettingsWritten(const QString& token)
{
    // A save made while another settings write was on its way returns at once and is written
    // by that writer: the token stays until the writer is done.
    SettingsNotifier2* settings = m_container->appSettingsProvider();
    if (!settings->isWriting()) {
        _dropSignInToken(token);
        return;
    }
    connect(
        settings, &SettingsNotifier2::writesFinished, this,
        [this, token] { _dropSignInToken(token); }, Qt::SingleShotConnection);
}

void AuthNotifier::_dropSignInToken(const QString& token)
{
    // A new sign-in meanwhile brought its own token: that one stays.
    SignedInSession* session = m_container->signedInSession();
    if (!state() && session->signInToken() == token)
        session->setSignInToken(std::nullopt);
}

QCoro::Task<bool> AuthNotifier::refreshToken()
{
    QPointer<AuthNotifier> self(this);
    try {
        QPointer<ApiService> api(m_container->apiServiceProvider());
        const std::optional<QString> stored = co_await api->getStoredAuthToken();
        if (!self || !api)
            co_return false;
        if (!stored) {
            lock();
            co_return false;
        }
        const RefreshResponse reply = co_await api->callRefreshApi();
        if (!self || !api)
            co_return false;
        if (!reply.success || !reply.accessToken) {
            lock();
            co_return false;
        }
        setState(*reply.accessToken);
        co_await api->persistTokens(*reply.accessToken);
        co_return true;
    } catch (const std::exception& error) {
        AppLogger::error(QStringLiteral("Erreur lors du refresh token: ") + exceptionText(error));
        co_return false;
    }
}

void AuthNotifier::_forgetPreviousUserIfReplaced(std::pair<int, int> signingIn)
{
    if (m_lastSignIn && (m_freshStartDue || *m_lastSignIn != signingIn))
        m_container->clearUserState();
    m_freshStartDue = false;
    m_lastSignIn = signingIn;
}

#include "data/providers/app_container.h"

#include "data/models/user.h"
#include "data/providers/auth_notifier.h"
#include "data/providers/spinner_notifier.h"

#include <QPointer>

namespace {
QPointer<AppContainer> rootContainer;
} // namespace

AppContainer* appContainerRef()
{
    return rootContainer.data();
}

void setAppContainerRef(AppContainer* container)
{
    rootContainer = container;
}

AppContainer::AppContainer(QObject* parent)
    : QObject(parent)
{ }

AppContainer::~AppContainer() = default;

AuthNotifier* AppContainer::authNotifierProvider()
{
    if (!m_auth)
        m_auth = new AuthNotifier(this);
    return m_auth;
}

TokenNotifier* AppContainer::authTokenProvider()
{
    if (!m_authToken) {
        AuthNotifier* auth = authNotifierProvider();
        m_authToken = new TokenNotifier([auth] { return auth->state(); }, { auth }, this);
    }
    return m_authToken;
}

StateNotifier<bool>* AppContainer::isLoadingProvider()
{
    if (!m_isLoading)
        m_isLoading = new StateNotifier<bool>(false, this);
    return m_isLoading;
}

StateNotifier<QString>* AppContainer::textLoadingProvider()
{
    if (!m_textLoading)
        m_textLoading = new StateNotifier<QString>(QStringLiteral("Chargement..."), this);
    return m_textLoading;
}

SpinnerNotifier* AppContainer::spinnerNotifierProvider()
{
    if (!m_spinner)
        m_spinner = new SpinnerNotifier(this);
    return m_spinner;
}

UserNotifier* AppContainer::userProvider()
{
    if (!m_user)
        m_user = new UserNotifier(std::nullopt, this);
    return m_user;
}

CurrentUserNotifier* AppContainer::currentUserProvider()
{
    if (!m_currentUser) {
        UserNotifier* user = userProvider();
        m_currentUser = new CurrentUserNotifier([user] { return user->state(); }, { user }, this);
    }
    return m_currentUser;
}

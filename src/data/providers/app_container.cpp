#include "data/providers/app_container.h"

#include "data/models/user.h"
#include "data/providers/api_client_notifier.h"
#include "data/providers/auth_notifier.h"
#include "data/providers/locale_notifier.h"
#include "data/providers/session_notifier.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/sidebar_providers.h"
#include "data/providers/spinner_notifier.h"
#include "data/providers/theme_notifier.h"
#include "data/services/api_service.h"
#include "data/services/detached_task.h"
#include "data/services/settings_service.h"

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

SettingsService* AppContainer::settingsServiceProvider()
{
    if (!m_settingsService)
        m_settingsService = std::make_unique<SettingsService>();
    return m_settingsService.get();
}

SettingsNotifier2* AppContainer::appSettingsProvider()
{
    if (!m_appSettings) {
        m_appSettings = new SettingsNotifier2(*settingsServiceProvider(), this);
        runDetached([](SettingsNotifier2* holder) -> QCoro::Task<> { co_await holder->build(); }(
                                                      m_appSettings));
    }
    return m_appSettings;
}

ThemeNotifier* AppContainer::appThemeProvider()
{
    if (!m_appTheme)
        m_appTheme = new ThemeNotifier(this);
    return m_appTheme;
}

LocaleNotifier* AppContainer::currentLocaleProvider()
{
    if (!m_currentLocale)
        m_currentLocale = new LocaleNotifier(this);
    return m_currentLocale;
}

SessionNotifier* AppContainer::sessionProvider()
{
    if (!m_session)
        m_session = new SessionNotifier(this);
    return m_session;
}

SpinnerNotifier* AppContainer::spinnerNotifierProvider()
{
    if (!m_spinner)
        m_spinner = new SpinnerNotifier(this);
    return m_spinner;
}

StateNotifier<bool>* AppContainer::initialLoginSizeAppliedProvider()
{
    if (!m_initialLoginSizeApplied)
        m_initialLoginSizeApplied = new StateNotifier<bool>(false, this);
    return m_initialLoginSizeApplied;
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

ApiService* AppContainer::apiServiceProvider()
{
    if (!m_apiService)
        m_apiService = new ApiService(this, this);
    return m_apiService;
}

ApiClientNotifier* AppContainer::apiClientProvider()
{
    if (!m_apiClient)
        m_apiClient = new ApiClientNotifier(this, appSettingsProvider());
    return m_apiClient;
}

SidebarProviders* AppContainer::sidebars()
{
    if (!m_sidebars)
        m_sidebars = new SidebarProviders(appSettingsProvider(), this);
    return m_sidebars;
}

void AppContainer::clearUserState() { }

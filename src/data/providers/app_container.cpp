/*
 * Builds and wires the objects behind the user interface on first request, and hands back the same
 * ones until clearUserState() drops some of them. The wiring sits in the build lambdas, so asking
 * for one holder also builds those it depends on, as currentUserProvider() builds userProvider().
 * ApiService and the login client receive this container as their context, and the address, token,
 * tenant and user are answered from the holders' present state. Destruction begins by refusing the
 * base address and aborting the running requests while the holders still exist.
 */
#include "data/providers/app_container.h"

#include "data/models/user.h"
#include "data/platform/environment.h"
#include "data/providers/admin_providers.h"
#include "data/providers/agenda_providers.h"
#include "data/providers/api_client_notifier.h"
#include "data/providers/auth_notifier.h"
#include "data/providers/failure_reporter.h"
#include "data/providers/locale_notifier.h"
#include "data/providers/record_changes.h"
#include "data/providers/record_providers.h"
#include "data/providers/search_notifier.h"
#include "data/providers/session_lock.h"
#include "data/providers/session_notifier.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/sidebar_providers.h"
#include "data/providers/signed_in_session.h"
#include "data/providers/spinner_notifier.h"
#include "data/providers/tab_notifier.h"
#include "data/providers/theme_notifier.h"
#include "data/providers/unsaved_work_list.h"
#include "data/providers/version_providers.h"
#include "data/services/api_service.h"
#include "data/services/app_exception.h"
#include "data/services/entity_api_service.h"
#include "data/services/settings_service.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

#include <utility>

namespace {
// Forgets `group` so that its next use builds it afresh; it goes once the current event is over,
// so that a handler still running in it is not cut short.
template<typename Group> void dropLater(Group*& group)
{
    // The member is null before the deletion is even scheduled, so an accessor called in the
    // meantime builds a new group instead of returning the old one. A group that was never used is
    // left as it is.
    if (group)
        std::exchange(group, nullptr)->deleteLater();
}
} // namespace

AppContainer* appContainerRef()
{
    // Null as well when the root container is an object of another class.
    return qobject_cast<AppContainer*>(Environment::current().rootContainer());
}

void setAppContainerRef(AppContainer* container)
{
    Environment::current().setRootContainer(container);
}

AppContainer::AppContainer(QObject* parent)
    : ProviderGroup(parent)
{ }

AppContainer::~AppContainer()
{
    // From here on no request starts, and those in flight end now, while every holder that
    // awaits one is still there to take the failure: none resumes once its neighbours are gone.
    m_closing = true;
    // Reads the member, not networkAccess(), which would create a manager just to shut it down.
    if (!m_network)
        return;
    // abort() emits finished() at once, and a handler may delete other replies of this list;
    // QPointer turns null for those, where a plain pointer would dangle.
    QList<QPointer<QNetworkReply>> running;
    for (QNetworkReply* reply : m_network->findChildren<QNetworkReply*>())
        running.append(reply);
    for (const QPointer<QNetworkReply>& reply : std::as_const(running)) {
        if (reply && reply->isRunning())
            reply->abort();
    }
}

QString AppContainer::baseUrl()
{
    // Comes before appSettingsProvider(), so that a late call cannot build the settings holder
    // during destruction.
    if (m_closing)
        throw AppException(QStringLiteral("Fermeture de l'application"));
    const AsyncValue<SettingsState2>& settings = appSettingsProvider()->state();
    if (settings.hasValue())
        return settings.value().appSettings.get(QStringLiteral("api.baseUrl"), defaultBaseUrl());
    if (settings.hasError())
        throw AppException(settings.error());
    // Neither a value nor an error means that the load is still running. ApiClientNotifier
    // compares the address again when the settings change, so a login client built on this default
    // is replaced if the setting differs.
    return defaultBaseUrl();
}

std::optional<QString> AppContainer::token()
{
    const std::optional<QString> held = authTokenProvider()->state();
    // An empty token counts as none, so the token of a sign-in in progress can take its place.
    if (held && !held->isEmpty())
        return held;
    if (const std::optional<QString>& signingIn = signedInSession()->signInToken())
        return signingIn;
    return held;
}

int AppContainer::tenant()
{
    return signedInSession()->clientId();
}

std::optional<User> AppContainer::signedInUser()
{
    return signedInSession()->signedInUser();
}

AuthNotifier* AppContainer::authNotifierProvider()
{
    return lazy(m_auth, [&] { return new AuthNotifier(this); });
}

TokenNotifier* AppContainer::authTokenProvider()
{
    return lazy(m_authToken, [&] {
        // The captured pointer does not go stale at a change of user, because clearUserState()
        // leaves this holder in place.
        AuthNotifier* auth = authNotifierProvider();
        return new TokenNotifier([auth] { return auth->state(); }, { auth }, this);
    });
}

StateNotifier<bool>* AppContainer::isLoadingProvider()
{
    return lazy(m_isLoading, [&] { return new StateNotifier<bool>(false, this); });
}

StateNotifier<QString>* AppContainer::textLoadingProvider()
{
    return lazy(m_textLoading,
        [&] { return new StateNotifier<QString>(QStringLiteral("Chargement..."), this); });
}

SettingsNotifier2* AppContainer::appSettingsProvider()
{
    return lazy(m_appSettings, [&] {
        auto* holder = new SettingsNotifier2(
            lazy(m_settingsService, [] { return std::make_shared<SettingsService>(); }), this);
        // Runs only when the holder is built. The caller gets it before the load is sure to have
        // ended, so readers must cope with a state that has no value yet.
        holder->startLoading();
        return holder;
    });
}

ThemeNotifier* AppContainer::appThemeProvider()
{
    return lazy(m_appTheme, [&] { return new ThemeNotifier(this); });
}

LocaleNotifier* AppContainer::currentLocaleProvider()
{
    return lazy(m_currentLocale, [&] { return new LocaleNotifier(this); });
}

SessionNotifier* AppContainer::sessionProvider()
{
    return lazy(m_session, [&] { return new SessionNotifier(this); });
}

FailureReporter* AppContainer::failureReporter()
{
    return lazy(m_failures, [&] { return new FailureReporter(sessionProvider(), this); });
}

SessionLock* AppContainer::sessionLock()
{
    return lazy(m_sessionLock, [&] { return new SessionLock(this); });
}

UnsavedWorkList* AppContainer::unsavedWork()
{
    return lazy(m_unsavedWork, [&] {
        auto* work = new UnsavedWorkList(this);
        connect(work, &NotifierBase::changed, this, [this, work] {
            // Looks at the member on each change: unsaved work must not build the tabs by itself,
            // and after clearUserState() the next tab holder is the one to be told.
            if (m_tabs)
                m_tabs->followUnsavedWork(*work);
        });
        return work;
    });
}

SpinnerNotifier* AppContainer::spinnerNotifierProvider()
{
    return lazy(m_spinner, [&] { return new SpinnerNotifier(this); });
}

StateNotifier<bool>* AppContainer::initialLoginSizeAppliedProvider()
{
    return lazy(m_initialLoginSizeApplied, [&] { return new StateNotifier<bool>(false, this); });
}

UserNotifier* AppContainer::userProvider()
{
    return lazy(m_user, [&] { return new UserNotifier(std::nullopt, this); });
}

CurrentUserNotifier* AppContainer::currentUserProvider()
{
    return lazy(m_currentUser, [&] {
        UserNotifier* user = userProvider();
        return new CurrentUserNotifier([user] { return user->state(); }, { user }, this);
    });
}

NetworkAccess AppContainer::networkAccess()
{
    // The manager gets no parent, since the shared pointer already owns it and a parent would
    // delete it a second time.
    return lazy(m_network, [] { return std::make_shared<QNetworkAccessManager>(); });
}

ApiService* AppContainer::apiServiceProvider()
{
    return lazy(m_apiService, [&] {
        auto* service = new ApiService(this, networkAccess(), this);
        // Connected before the service is handed out, so its first save is announced too. An
        // unconfirmed row goes the same way as a saved one, and the views hear of both.
        connect(service, &ApiService::rowSaved, recordChanges(), &RecordChanges::announce);
        connect(service, &ApiService::rowUnconfirmed, recordChanges(), &RecordChanges::announce);
        return service;
    });
}

ApiClientNotifier* AppContainer::apiClientProvider()
{
    // Asking for the login client therefore also starts the first load of the settings.
    return lazy(m_apiClient, [&] { return new ApiClientNotifier(this, appSettingsProvider()); });
}

SignedInSession* AppContainer::signedInSession()
{
    return lazy(m_signedIn, [&] { return new SignedInSession(this); });
}

RecordProviders* AppContainer::records()
{
    return lazy(m_records, [&] { return new RecordProviders(this); });
}

AgendaProviders* AppContainer::agenda()
{
    return lazy(m_agenda, [&] { return new AgendaProviders(this); });
}

AdminProviders* AppContainer::administration()
{
    return lazy(m_administration, [&] { return new AdminProviders(this); });
}

SidebarProviders* AppContainer::sidebars()
{
    if (!m_sidebars)
        m_sidebars = new SidebarProviders(appSettingsProvider(), this);
    return m_sidebars;
}

void AppContainer::clearUserState()
{
    // Pointers to these five taken earlier must not be kept past this call, as the objects go once
    // control is back in the event loop. Whatever is not listed, such as userProvider() and
    // unsavedWork(), keeps its state.
    dropLater(m_tabs);
    dropLater(m_sidebarSearch);
    dropLater(m_records);
    dropLater(m_agenda);
    dropLater(m_administration);
}

RecordChanges* AppContainer::recordChanges()
{
    return lazy(m_recordChanges, [&] { return new RecordChanges(this); });
}

VersionProviders* AppContainer::versions()
{
    return lazy(m_versions, [&] { return new VersionProviders(this); });
}

TabNotifier* AppContainer::tabProvider()
{
    return lazy(m_tabs, [&] { return new TabNotifier(this); });
}

SearchNotifier* AppContainer::sidebarSearchProvider()
{
    return lazy(m_sidebarSearch, [&] {
        auto* search = new SearchNotifier(
            [this](QString criteria, QString kind) {
                // records() is asked again at each search: clearUserState() replaces that group,
                // and a service pointer captured once would outlive it.
                return records()->entityApiServiceProvider()->searchEntity(
                    std::move(criteria), std::move(kind));
            },
            failureReporter(), this);
        // Gives the search a way to fetch a single record by kind and id; it too goes through
        // records() at each call. recordChanges() is not dropped with the user's state, so a
        // rebuilt search follows the same source.
        search->followChanges(recordChanges(), [this](QString kind, int id) {
            return records()->entityApiServiceProvider()->getSimpleEntity(std::move(kind), id);
        });
        return search;
    });
}

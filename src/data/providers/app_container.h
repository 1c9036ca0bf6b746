#pragma once

#include "data/providers/computed_notifier.h"
#include "data/providers/provider_group.h"
#include "data/providers/state_notifier.h"
#include "data/services/request_context.h"

#include <QString>

#include <memory>
#include <optional>

class AdminProviders;
class AgendaProviders;
class ApiClientNotifier;
class ApiService;
class AuthNotifier;
class LocaleNotifier;
class RecordChanges;
class RecordProviders;
class SearchNotifier;
class SessionNotifier;
class FailureReporter;
class SessionLock;
class SettingsNotifier2;
class SettingsService;
class SignedInSession;
class SidebarProviders;
class ThemeNotifier;
class SpinnerNotifier;
class TabNotifier;
class UnsavedWorkList;
class User;
class VersionProviders;

using TokenNotifier = ComputedNotifier<std::optional<QString>>;
using UserNotifier = StateNotifier<std::optional<User>>;
using CurrentUserNotifier = ComputedNotifier<std::optional<User>>;

// Owns every state holder of one run of the user interface. Each holder is built on first use
// (ProviderGroup::lazy) and lives as long as the container; the accessors carry the holders'
// published names. The holders of the records, the agenda and the administration live in their
// own groups, reached through records(), agenda() and administration(). It is the request
// context of the services it builds.
class AppContainer : public ProviderGroup, public RequestContext
{
    Q_OBJECT
public:
    explicit AppContainer(QObject* parent = nullptr);
    // Ends the requests in flight first (their holders take the failure while all are there);
    // no request starts after that.
    ~AppContainer() override;

    // The request context: the setting "api.baseUrl" of the settings holder (the built-in
    // address while the settings are loading; a failed load is thrown); the token holder's token,
    // or while it holds none, the token of the sign-in in progress; the signed-in session's
    // tenant and user.
    QString baseUrl() override;
    std::optional<QString> token() override;
    int tenant() override;
    std::optional<User> signedInUser() override;

    // The session token holder.
    AuthNotifier* authNotifierProvider();
    // The token as read by the views and the server callers; follows authNotifierProvider.
    TokenNotifier* authTokenProvider();
    // Set around the agenda's saves and deletes; watched by no view.
    StateNotifier<bool>* isLoadingProvider();
    StateNotifier<QString>* textLoadingProvider();
    // The settings holder; its first load starts when it is first read.
    SettingsNotifier2* appSettingsProvider();
    // The theme of the window.
    ThemeNotifier* appThemeProvider();
    // The language of the window.
    LocaleNotifier* currentLocaleProvider();
    // The inactivity session; no timer runs until the first pointer press or warning.
    SessionNotifier* sessionProvider();
    // Tells the user of failed server calls, the same way on every screen.
    FailureReporter* failureReporter();
    // Whether the window is locked behind the sign-in panel; kept for the whole run.
    SessionLock* sessionLock();
    // The open editors with their typed work, one entry each; a record tab's marks follow it.
    UnsavedWorkList* unsavedWork();
    // The busy overlay shown over the whole window.
    SpinnerNotifier* spinnerNotifierProvider();
    // Set once the login view's stored size has been applied in this run; never set back.
    StateNotifier<bool>* initialLoginSizeAppliedProvider();
    // The user whose agenda is shown: the signed-in user at login, then the professional chosen
    // in the agenda, or Helper::userTous() in the room view. None until the login. The menus test
    // the rights of Helper::connectedUser(), never of this user.
    UserNotifier* userProvider();
    // Follows userProvider.
    CurrentUserNotifier* currentUserProvider();
    // The one network manager of this container: every service, the login client and the
    // document reads send through it.
    NetworkAccess networkAccess();
    // The server access of this container.
    ApiService* apiServiceProvider();
    // The login HTTP client, rebuilt when the setting "api.baseUrl" changes.
    ApiClientNotifier* apiClientProvider();
    // The signed-in session: connected user, tenant, rights and the caches tied to the user.
    SignedInSession* signedInSession();
    // Tells the views which record or whether the agenda changed after each confirmed save of
    // the server access (and of the agenda's service); kept for the whole run.
    RecordChanges* recordChanges();

    // The groups of holders of the later areas.
    RecordProviders* records();
    AgendaProviders* agenda();
    AdminProviders* administration();

    // The holders of the main window's sidebars and of the agenda's resize deltas.
    SidebarProviders* sidebars();
    // The installed and the published version of the client, kept for the whole run.
    VersionProviders* versions();

    // Forgets the state of the last signed-in user (at the sign-in after a sign-out, or when
    // another user or tenant signs in): the open tabs, the sidebar search and the record, agenda
    // and administration groups are built afresh on their next use.
    void clearUserState();
    // The open tabs of the main window; kept across a logoff and the same user's next login,
    // dropped by clearUserState.
    TabNotifier* tabProvider();
    // The right sidebar's search, through EntityApiService::searchEntity; kept like the tabs. The
    // records it shows follow their saves (recordChanges).
    SearchNotifier* sidebarSearchProvider();

private:
    AuthNotifier* m_auth = nullptr;
    TokenNotifier* m_authToken = nullptr;
    StateNotifier<bool>* m_isLoading = nullptr;
    StateNotifier<QString>* m_textLoading = nullptr;
    std::shared_ptr<SettingsService> m_settingsService;
    SettingsNotifier2* m_appSettings = nullptr;
    ThemeNotifier* m_appTheme = nullptr;
    LocaleNotifier* m_currentLocale = nullptr;
    SessionNotifier* m_session = nullptr;
    FailureReporter* m_failures = nullptr;
    SessionLock* m_sessionLock = nullptr;
    UnsavedWorkList* m_unsavedWork = nullptr;
    SpinnerNotifier* m_spinner = nullptr;
    StateNotifier<bool>* m_initialLoginSizeApplied = nullptr;
    UserNotifier* m_user = nullptr;
    CurrentUserNotifier* m_currentUser = nullptr;
    NetworkAccess m_network;
    // Being destroyed: baseUrl() throws, so that no request starts.
    bool m_closing = false;
    ApiService* m_apiService = nullptr;
    ApiClientNotifier* m_apiClient = nullptr;
    SignedInSession* m_signedIn = nullptr;
    RecordChanges* m_recordChanges = nullptr;
    RecordProviders* m_records = nullptr;
    AgendaProviders* m_agenda = nullptr;
    AdminProviders* m_administration = nullptr;
    SidebarProviders* m_sidebars = nullptr;
    VersionProviders* m_versions = nullptr;
    TabNotifier* m_tabs = nullptr;
    SearchNotifier* m_sidebarSearch = nullptr;
};

// The root view's container, for code that is not a view (Environment::rootContainer). Null until
// the root view is built.
AppContainer* appContainerRef();
// Called by the root view on each build (and by tests); nullptr forgets the container.
void setAppContainerRef(AppContainer* container);

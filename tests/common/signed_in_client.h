#pragma once

#include "await_task.h"
#include "test_server.h"

#include "data/models/user.h"
#include "data/providers/app_container.h"
#include "data/providers/auth_notifier.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/signed_in_session.h"

// The client of a test signed in against an in-process test server, without the login window.
// Header-only: only the suites that link the test server include it.
namespace SignedInClient {

// Options for a test server whose login and password routes work (they need the cipher key).
inline testserver::TestServerOptions serverOptions()
{
    testserver::TestServerOptions options;
    options.passwordKey = "abcdefghijklmnop";
    return options;
}

// Loads the settings of `app` and points them at `server`, in `theme`.
inline void pointAt(AppContainer& app, const testserver::TestServer& server, AppTheme theme)
{
    awaitTask(app.appSettingsProvider()->build());
    SettingsState2 settings;
    settings.appSettings = AppSettings(
        theme, OrderedTextMap { { "api.baseUrl", QString::fromStdString(server.baseUrl()) } });
    app.appSettingsProvider()->setState(AsyncValue<SettingsState2>::data(settings));
}

// Signs `user` in on `tenant`: the session and user holders set, and a token that `server`
// opened for them held by the token holder, which it answers.
inline QString signIn(
    AppContainer& app, testserver::TestServer& server, int tenant, const User& user)
{
    SignedInSession* session = app.signedInSession();
    session->setConnectedUser(user);
    session->setClientId(tenant);
    app.userProvider()->setState(user);
    const QString token
        = QString::fromStdString(server.sessions().open(tenant, user.id.value_or(0)));
    app.authNotifierProvider()->setState(token);
    return token;
}

// The same user signing in again at a locked window (a refused token): a new token that
// `server` opened for them, published through the token holder, which gives the window back.
inline QString signInAgain(AppContainer& app, testserver::TestServer& server)
{
    SignedInSession* session = app.signedInSession();
    const QString token = QString::fromStdString(
        server.sessions().open(session->clientId(), session->connectedUser().id.value_or(0)));
    QCoro::waitFor(app.authNotifierProvider()->login(token));
    return token;
}

} // namespace SignedInClient

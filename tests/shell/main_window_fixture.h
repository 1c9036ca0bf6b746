#pragma once

#include "presentation/pages/home_page.h"
#include "test_environment.h"
#include "test_server.h"

#include <QStringList>

#include <functional>
#include <memory>

class User;

// One main window over a fresh test server: the test environment, the server, the settings
// pointing at it, a signed-in user of tenant 7 holding `rights` (an administrator when `rights`
// holds "Admin"), a valid token and the page laid out once its reference data are in.
class MainWindowFixture
{
public:
    static constexpr int tenant = 7;
    static constexpr int userId = 5;
    static const QStringList allRights;

    // `beforePage` scripts the server, or points the client elsewhere, before the page asks
    // anything.
    explicit MainWindowFixture(const QStringList& rights = allRights,
        TabViewFactory tabViews = TabViewFactory::standard(),
        const std::function<void(MainWindowFixture&)>& beforePage = {});
    // `scriptServer` scripts the server before the page asks it anything.
    MainWindowFixture(const QStringList& rights, TabViewFactory tabViews,
        const std::function<void(testserver::TestServer&)>& scriptServer);
    ~MainWindowFixture();

    TestEnvironment& env() { return m_env; }
    AppContainer& container() { return m_env.container(); }
    testserver::TestServer& server() { return m_server; }
    HomePage& page() { return *m_page; }

    // Sends the client's requests to `url` from now on, its other settings kept.
    void setBaseUrl(const QString& url);

    // The server's settings row text of the signed-in user, as an object; empty when none.
    QString savedSetting(const char* key);

private:
    // Stopped last: the container's connections close first, so the server need not wait for them.
    testserver::TestServer m_server;
    TestEnvironment m_env;
    std::unique_ptr<HomePage> m_page;
};

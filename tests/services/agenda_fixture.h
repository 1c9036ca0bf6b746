#pragma once

#include "server_fixture.h"
#include "test_environment.h"

#include <QString>
#include <QStringList>

class ApiService;

// One case's world for the agenda suites: the test environment (toasts recorded, awaited dialogs
// answered as scripted), a fresh test server that the root container talks to (ServerFixture), and
// a user of tenant 7 signed in with a token from that server. Each suite seeds the rows it needs.
class AgendaFixture
{
public:
    static constexpr int tenant = 7;

    AgendaFixture();

    TestEnvironment& env() { return m_environment; }
    ToastRecorder& toasts() { return m_environment.toasts(); }
    testserver::TestServer& server() { return m_server.server(); }
    AppContainer& container() { return m_server.container(); }

    // As ServerFixture.
    QString signIn(int tenantId = tenant, int userId = 1)
    {
        return m_server.signIn(tenantId, userId);
    }
    void setBaseUrl(const QString& url) { m_server.setBaseUrl(url); }
    QStringList logLines() const { return m_server.logLines(); }

private:
    TestEnvironment m_environment;
    ServerFixture m_server;
};

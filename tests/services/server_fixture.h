#pragma once

#include "data/providers/app_container.h"
#include "log_capture.h"
#include "temp_folders.h"
#include "test_server.h"

#include <QString>
#include <QStringList>

class ApiService;

// One case's world: temporary user folders with the log open, a fresh test server, a root
// container whose settings point the client at that server, and the response cache opened in
// the application-support folder. The root container that it found is put back when it ends.
class ServerFixture
{
public:
    static constexpr const char* passwordKey = "abcdefghijklmnop";

    ServerFixture();
    ~ServerFixture();

    testserver::TestServer& server() { return m_server; }
    AppContainer& container() { return m_container; }
    ApiService& api();
    QString appSupportFolder() const { return m_folders.applicationSupportFolder(); }

    // Points the client at `url` through the setting "api.baseUrl".
    void setBaseUrl(const QString& url);
    // Signs in user `userId` of `tenant`: a token from the server, held by the token holder, and
    // the tenant as the session's client.
    QString signIn(int tenant = 7, int userId = 1);

    // The lines written to the log so far.
    QStringList logLines() const { return m_log.lines(); }

private:
    AppContainer* m_previousRoot;
    TempUserFolders m_folders;
    LogCapture m_log;
    testserver::TestServer m_server;
    AppContainer m_container;
};

/*
 * Builds and tears down the world that one test case runs in. Construction starts the server,
 * installs the fixture's own container as the global root, waits for the settings load and its
 * file, and only then points the client at the server and opens the response cache. The destructor
 * puts the earlier root back before the members go; they are destroyed in reverse order of
 * declaration, so the container goes before the server it talks to.
 */
#include "server_fixture.h"

#include "data/providers/auth_notifier.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/signed_in_session.h"
#include "data/services/api_service.h"

#include "await_task.h"
#include "generous_waits.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <QCoro/QCoroTask>

namespace {
testserver::TestServerOptions serverOptions()
{
    testserver::TestServerOptions options;
    options.passwordKey = ServerFixture::passwordKey;
    return options;
}
} // namespace

ServerFixture::ServerFixture()
    : m_previousRoot(appContainerRef())
    , m_server(serverOptions())
{
    m_server.start();
    setAppContainerRef(&m_container);
    // The file's load ends before the case sets its own settings (the file is written last; on a
    // busy machine the holder's load limit may end the wait first).
    awaitTask(m_container.appSettingsProvider()->build());
    const QString settingsFile
        = QDir(m_folders.documentsFolder()).filePath(QStringLiteral("AumiraOne/properties.json"));
    if (!QTest::qWaitFor([&] { return QFile::exists(settingsFile); }, TestWaits::receiptMs))
        qWarning("ServerFixture: the settings file was not written within 10 s");
    setBaseUrl(QString::fromStdString(m_server.baseUrl()));
    QCoro::waitFor(ApiService::initCache(appSupportFolder()));
}

ServerFixture::~ServerFixture()
{
    setAppContainerRef(m_previousRoot);
}

ApiService& ServerFixture::api()
{
    return *m_container.apiServiceProvider();
}

// Replaces the whole settings state: after this call it holds the dark theme and "api.baseUrl",
// and settings made before are gone.
void ServerFixture::setBaseUrl(const QString& url)
{
    SettingsState2 settings;
    settings.appSettings = AppSettings(AppTheme::dark, OrderedTextMap { { "api.baseUrl", url } });
    m_container.appSettingsProvider()->setState(AsyncValue<SettingsState2>::data(settings));
}

QString ServerFixture::signIn(int tenant, int userId)
{
    const QString token = QString::fromStdString(m_server.sessions().open(tenant, userId));
    m_container.authNotifierProvider()->setState(token);
    m_container.signedInSession()->setClientId(tenant);
    return token;
}

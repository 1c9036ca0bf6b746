#include "server_fixture.h"

#include "data/providers/auth_notifier.h"
#include "data/providers/settings_notifier2.h"
#include "data/services/api_service.h"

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
    : m_server(serverOptions())
{
    m_server.start();
    setAppContainerRef(&m_container);
    setBaseUrl(QString::fromStdString(m_server.baseUrl()));
    QCoro::waitFor(ApiService::initCache(appSupportFolder()));
}

ServerFixture::~ServerFixture()
{
    setAppContainerRef(nullptr);
}

ApiService& ServerFixture::api()
{
    return *m_container.apiServiceProvider();
}

void ServerFixture::setBaseUrl(const QString& url)
{
    SettingsState2 settings;
    settings.appSettings = AppSettings(AppTheme::dark, OrderedTextMap { { "api.baseUrl", url } });
    m_container.appSettingsProvider()->setState(AsyncValue<SettingsState2>::data(settings));
}

QString ServerFixture::signIn(int tenant)
{
    const QString token = QString::fromStdString(m_server.sessions().open(tenant, 1));
    m_container.authNotifierProvider()->setState(token);
    return token;
}

/*
 * Signs a user in against a test server and opens a HomePage on it, returning once the page has
 * left its loading state or the wait has run out. The constructor's order matters: the settings,
 * the cache and the token are in place, and the caller's callback has run, before the page is
 * built. Trouble while loading is logged as a warning and does not stop the construction, so a
 * test should look for it in its output.
 */
#include "main_window_fixture.h"

#include "await_task.h"
#include "data/models/user.h"
#include "data/providers/auth_notifier.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/signed_in_session.h"
#include "data/services/api_service.h"
#include "signed_in_client.h"

#include <QTest>

#include <nlohmann/json.hpp>

namespace {
// The rights also choose the role's name: a list containing "Admin" gives the role "Admin", and
// another list, such as allRights, gives "Secrétariat".
User signedInUser(const QStringList& rights)
{
    User user;
    user.id = MainWindowFixture::userId;
    user.idClient = MainWindowFixture::tenant;
    user.key = QStringLiteral("marie");
    Role role;
    role.id = 3;
    role.name = rights.contains(QStringLiteral("Admin")) ? QStringLiteral("Admin")
                                                         : QStringLiteral("Secrétariat");
    role.rights = rights;
    user.lstRoles = QList<Role> { role };
    return user;
}
} // namespace

const QStringList MainWindowFixture::allRights { "menu.general", "menu.agenda",
    "menu.configuration", "menu.administration", "menu.users.management",
    "menu.agenda.management" };

MainWindowFixture::MainWindowFixture(const QStringList& rights, TabViewFactory tabViews,
    const std::function<void(MainWindowFixture&)>& beforePage)
    : m_server(SignedInClient::serverOptions())
{
    m_server.start();
    AppContainer& app = container();
    SignedInClient::pointAt(app, m_server, AppTheme::light);
    awaitTask(ApiService::initCache(m_env.folders().applicationSupportFolder()));
    const QString token = SignedInClient::signIn(app, m_server, tenant, signedInUser(rights));
    awaitTask(app.apiServiceProvider()->persistTokens(token));

    if (beforePage)
        beforePage(*this);
    m_env.window().currentSize = QSize(1200, 900);
    m_page = std::make_unique<HomePage>(&app, nullptr, std::move(tabViews));
    m_page->resize(1200, 900);
    m_page->show();
    if (!QTest::qWaitForWindowExposed(m_page.get()))
        qWarning("The main window was not exposed");
    // Failure also ends this wait, so a load that fails is reported below with its own error text
    // instead of using up the time limit.
    if (!QTest::qWaitFor([this] { return m_page->content() != HomePage::Content::loading; },
            TestWaits::receiptMs))
        qWarning("The reference data did not load");
    if (m_page->content() == HomePage::Content::failed)
        qWarning("%s", qPrintable(m_page->errorText()));
}

// The wrapper captures `scriptServer` by reference, which is enough because it is called only
// during the delegated constructor. `scriptServer` must hold a function, since the wrapper itself
// never counts as empty.
MainWindowFixture::MainWindowFixture(const QStringList& rights, TabViewFactory tabViews,
    const std::function<void(testserver::TestServer&)>& scriptServer)
    : MainWindowFixture(rights, std::move(tabViews),
        [&scriptServer](MainWindowFixture& fixture) { scriptServer(fixture.server()); })
{ }

MainWindowFixture::~MainWindowFixture()
{
    // The page holds a pointer to the container, so it goes while the container is alive; signing
    // out comes before the environment's own destruction.
    m_page.reset();
    m_env.signOut();
}

void MainWindowFixture::setBaseUrl(const QString& url)
{
    SettingsNotifier2* settings = container().appSettingsProvider();
    SettingsState2 state = settings->state().value();
    state.appSettings.rawSettings.insert(QStringLiteral("api.baseUrl"), url);
    settings->setState(AsyncValue<SettingsState2>::data(state));
}

QString MainWindowFixture::savedSetting(const char* key)
{
    for (const auto& row : m_server.store().list("public.settings", tenant, {}, std::nullopt)) {
        // A row without "id_user" reads as 0, which never equals userId (5), so it is skipped.
        if (row.value("id_user", 0) != userId)
            continue;
        const auto text = row.find("text");
        if (text == row.end())
            continue;
        // The text may be stored as a JSON string or as an object already. With exceptions turned
        // off, malformed text parses to a discarded value, which is no object, and the search
        // moves on to the next row.
        const nlohmann::ordered_json object = text->is_string()
            ? nlohmann::ordered_json::parse(text->get<std::string>(), nullptr, false)
            : *text;
        if (object.is_object() && object.contains(key) && object[key].is_string())
            return QString::fromStdString(object[key].get<std::string>());
    }
    return QString();
}

/*
 * Runs the whole application against a test server and signs in by typing into its login view. The
 * constructor seeds the store, writes a settings file that points the client at the server and
 * only then builds MyApp, so that its start-up finds them. The view in front changes with sign-in
 * and locking, so home, login and lock look it up afresh on each call, and the waiting methods
 * poll those lookups. showTwoProfessionalsDay needs the signed-in main view, as it reloads that
 * client's reference data after adding rows.
 */
#include "session_lock_fixture.h"

#include "await_task.h"
#include "data/providers/agenda_providers.h"
#include "data/providers/app_container.h"
#include "data/providers/auth_notifier.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/selected_professional_id_notifier.h"
#include "data/providers/session_lock.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/view_mode.h"
#include "data/services/api_service.h"
#include "presentation/pages/home_page.h"
#include "presentation/pages/login_page.h"
#include "presentation/pages/session_lock_page.h"
#include "presentation/widgets/agenda/agenda_day_view.h"
#include "presentation/widgets/full_screen_spinner.h"
#include "settings_files.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <nlohmann/json.hpp>

namespace {
using LockJson = testserver::Json;

testserver::TestServerOptions lockServerOptions()
{
    testserver::TestServerOptions options;
    options.passwordKey = "abcdefghijklmnop";
    return options;
}

// The page in front is an overlay that carries the real view inside it. The result is null when
// there is no page, when the page is not such an overlay, or when the view inside is of another
// type.
template<typename View> View* viewInFront(const MyApp& app)
{
    auto* overlay = qobject_cast<FullScreenSpinner*>(app.currentPage());
    return overlay ? qobject_cast<View*>(overlay->view()) : nullptr;
}
} // namespace

SessionLockFixture::SessionLockFixture()
    : m_server(lockServerOptions())
{
    // Started before its base URL is read for the settings file below.
    m_server.start();
    auto& store = m_server.store();
    // The same code that `submit` types in the login view.
    store.setTenantCode(tenant, "ACME");
    // Stored under client 0 and not under the tenant; both users refer to it by its id, 3.
    store.insert("security.role",
        { { "id", 3 }, { "id_client", 0 }, { "name", "Admin" }, { "rights", LockJson::array() } });
    store.insert("person.contact",
        { { "id", 5 }, { "id_client", tenant }, { "firstname", "Ana" }, { "lastname", "Lima" } });
    store.insert("person.contact",
        { { "id", 6 }, { "id_client", tenant }, { "firstname", "Bea" }, { "lastname", "Roy" } });
    store.insert("person.contact",
        { { "id", contactId }, { "id_client", tenant }, { "firstname", "Sophie" },
            { "lastname", "Bernard" }, { "is_deleted", 0 } });
    // Enciphered by the server's own cipher, as the store holds no plain password; both users
    // share the one password.
    const std::string enciphered = m_server.cipher().encipher(password);
    store.insert("person.user",
        { { "id", anaId }, { "id_client", tenant }, { "key", "ana" }, { "value", anaEmail },
            { "password", enciphered }, { "id_contact", 5 }, { "roles", { 3 } },
            { "is_deleted", 0 } });
    store.insert("person.user",
        { { "id", beaId }, { "id_client", tenant }, { "key", "bea" }, { "value", beaEmail },
            { "password", enciphered }, { "id_contact", 6 }, { "roles", { 3 } },
            { "is_deleted", 0 } });
    const LockJson settings { { "api.baseUrl", m_server.baseUrl() }, { "login.email", anaEmail },
        { "login.codeClient", "ACME" } };
    writeFile(settingsPath(m_env.folders()), QByteArray::fromStdString(settings.dump()));
    awaitTask(ApiService::initCache(m_env.folders().applicationSupportFolder()));
    m_env.window().show();
    m_app = std::make_unique<MyApp>(&container());
    m_app->resize(1200, 900);
    m_app->show();
    if (!QTest::qWaitFor([this] { return login() != nullptr; }, TestWaits::receiptMs))
        qWarning("The login view did not come");
    // Only ana signs in here. Should the login view be missing, signIn gets null and returns
    // false, so both warnings are logged.
    if (!signIn(login(), QString::fromLatin1(anaEmail)))
        qWarning("The first sign-in failed");
}

SessionLockFixture::~SessionLockFixture()
{
    // The window works on the environment's container, so it is destroyed before the sign-out and
    // before the environment.
    m_app.reset();
    m_env.signOut();
}

HomePage* SessionLockFixture::home() const
{
    return viewInFront<HomePage>(*m_app);
}

LoginPage* SessionLockFixture::login() const
{
    return viewInFront<LoginPage>(*m_app);
}

SessionLockPage* SessionLockFixture::lock() const
{
    return m_app->lockPage();
}

bool SessionLockFixture::signIn(LoginPage* view, const QString& email)
{
    if (!view)
        return false;
    submit(view, email);
    return awaitSignedIn();
}

void SessionLockFixture::submit(LoginPage* view, const QString& email)
{
    // A timeout only warns: the fields are still filled and Enter is still pressed, and the
    // failure then shows in awaitSignedIn.
    if (!QTest::qWaitFor([view] { return view->loginButton()->isEnabled(); }, TestWaits::receiptMs))
        qWarning("The login button stayed disabled");
    // All three fields are overwritten, so what the view was filled with beforehand does not
    // matter.
    view->emailField()->setText(email);
    view->passwordField()->setText(QString::fromLatin1(password));
    view->codeClientField()->setText(QStringLiteral("ACME"));
    // Enter in the password field, as a user signs in.
    QTest::keyClick(view->passwordField(), Qt::Key_Return);
}

bool SessionLockFixture::awaitSignedIn()
{
    // The conditions must hold together in one poll: a token may already be held while the lock is
    // still up or the main view is still loading. home() is asked again each time because the view
    // may have been built anew meanwhile. The limit is 30 seconds.
    return QTest::qWaitFor(
        [this] {
            HomePage* page = home();
            return container().authTokenProvider()->state().has_value()
                && !container().sessionLock()->isLocked() && page
                && page->content() == HomePage::Content::ready;
        },
        30000);
}

void SessionLockFixture::forgetSessions()
{
    m_server.sessions().endUser(tenant, anaId);
    m_server.sessions().endUser(tenant, beaId);
}

AgendaDayView* SessionLockFixture::showTwoProfessionalsDay()
{
    testserver::RowStore& store = m_server.store();
    store.insert("security.role",
        { { "id", 2 }, { "id_client", 0 }, { "name", "Professionnel" },
            { "rights", LockJson::array() } });
    // Each id serves for both the contact and the user. Ids 2 and 3 stay clear of the
    // constructor's contacts (5, 6 and 40) and users (11 and 12).
    for (const auto& [id, name] : { std::pair<int, const char*> { 2, "marc" }, { 3, "lise" } }) {
        store.insert("person.contact",
            { { "id", id }, { "id_client", tenant }, { "firstname", name },
                { "lastname", "Noël" } });
        store.insert("person.user",
            { { "id", id }, { "id_client", tenant }, { "is_deleted", 0 }, { "key", name },
                { "value", std::string(name) + "@example.org" }, { "id_contact", id },
                { "roles", LockJson::array({ 2 }) }, { "active", 1 } });
    }
    store.insert("location.site",
        { { "id", 1 }, { "id_client", tenant }, { "is_deleted", 0 }, { "name", "Cabinet" },
            { "is_rdv", 1 }, { "is_default", 1 } });
    store.insert("location.local",
        { { "id", 1 }, { "id_client", tenant }, { "is_deleted", 0 }, { "name", "Salle A" },
            { "id_site", 1 }, { "is_rdv", 1 } });
    store.insert("public.status",
        { { "id", 2 }, { "id_client", tenant }, { "is_deleted", 0 }, { "name_fr", "À confirmer" },
            { "resource", "rdv" }, { "alias", "unconfirmed" } });
    store.insert("agenda.day",
        { { "id", 1 }, { "id_client", tenant }, { "is_deleted", 0 }, { "name", "Journée" },
            { "key", "08:00" }, { "value", "18:00" }, { "period_time", 20 }, { "is_default", 1 } });
    AppContainer& app = container();
    ReferenceDataNotifier* reference = app.records()->referenceDataNotifierProvider();
    // The client loaded its reference data at sign-in, before the rows above existed, so it has to
    // be told to load them again.
    reference->invalidate();
    if (!QTest::qWaitFor(
            [reference] {
                // The constructor inserts no site, so a site in the bundle shows that the reloaded
                // data have come and not the earlier ones.
                return reference->state().bundle && !reference->state().bundle->lstSites.isEmpty();
            },
            TestWaits::receiptMs))
        return nullptr;
    AgendaProviders* agenda = app.agenda();
    // Selecting user 2 ("marc") gives the first column; addColumn below brings the second.
    agenda->selectedProfessionalIdProvider()->updateId(2);
    agenda->viewModeProvider()->setMode(QStringLiteral("day"));
    AgendaDayView* view = nullptr;
    // Each poll looks the day view up again and stores it in `view`, so the pointer is that of the
    // last poll and not of a view since replaced. A view that does not show columns, or shows
    // another number of them, keeps the wait going.
    const auto columns = [&view, this](qsizetype count) {
        return QTest::qWaitFor(
            [&view, this, count] {
                view = home() ? home()->findChild<AgendaDayView*>() : nullptr;
                return view && view->shows() == AgendaDayView::Shows::columns
                    && view->columns().size() == count;
            },
            TestWaits::receiptMs);
    };
    // The first column must be there before one can be added: until this succeeds `view` may be
    // null.
    if (!columns(1))
        return nullptr;
    view->addColumn();
    // The condition runs first and refreshes `view`, so the pointer returned is the one seen with
    // two columns.
    return columns(2) ? view : nullptr;
}

bool SessionLockFixture::awaitLock()
{
    return QTest::qWaitFor([this] { return lock() != nullptr; }, TestWaits::receiptMs);
}

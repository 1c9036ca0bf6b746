/*
 * Drives the login window against a local test server and checks what the user sees, what is
 * stored and what is sent. LoginFixture starts the server, fills it, writes a settings file that
 * points at it and builds the page; each test then types, clicks or calls the page and reads the
 * result from the container, the recorded toasts and dialogs, the settings file and the server's
 * rows. Much of the work is asynchronous, so tests wait with QTRY macros or awaitTask before they
 * compare. Table-driven tests take their rows from the matching _data slot.
 */
#include "await_task.h"
#include "log_capture.h"
#include "settings_files.h"
#include "test_environment.h"
#include "test_registry.h"
#include "test_server.h"

#include "data/models/user.h"
#include "data/providers/agenda_providers.h"
#include "data/providers/auth_notifier.h"
#include "data/providers/locale_notifier.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/signed_in_session.h"
#include "data/providers/spinner_notifier.h"
#include "data/providers/theme_notifier.h"
#include "data/services/api_service.h"
#include "data/services/installer_address.h"
#include "data/services/update_launcher.h"
#include "presentation/pages/home_page.h"
#include "presentation/pages/login_page.h"
#include "presentation/widgets/language_selector.h"
#include "presentation/widgets/theme_switcher.h"
#include "presentation/widgets/version_badge.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <memory>

// Lets these two enums be columns of a test table, for addColumn and QFETCH. The macro has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(ToasterColor)
Q_DECLARE_METATYPE(VersionBadge::Kind)

namespace {
constexpr const char* passwordKey = "abcdefghijklmnop";
constexpr const char* password = "s3cret";

// Gives the server the key from above; the fixture then uses that server's own cipher to store the
// users' passwords.
testserver::TestServerOptions serverOptions()
{
    testserver::TestServerOptions options;
    options.passwordKey = passwordKey;
    return options;
}

// The English name of the day after today, for a user who may sign in only then.
QString tomorrowName()
{
    // The day is added to the date before the weekday is taken, so a Sunday (7) gives Monday (1)
    // with no wrap to handle. The C locale keeps the name independent of the machine's language.
    return QLocale::c().dayName(QDate::currentDate().addDays(1).dayOfWeek());
}

// A login reply as the server gives it, around `entity`.
std::string loginBody(const Json& token, const Json& entity)
{
    return Json {
        { "type", "login" }, { "success", true }, { "message", "" },
        { "data", { { "token", token }, { "entity", entity } } }
    }.dump();
}

// Keys in `extra` are added to the base user or replace those of the same name; the default empty
// object changes nothing.
Json anaUser(const Json& extra = Json::object())
{
    Json user { { "id", 11 }, { "id_client", 7 }, { "key", "ana" }, { "value", "ana@example.org" },
        { "lstRoles", Json::array() } };
    user.update(extra);
    return user;
}

// The ordered type keeps the keys as they stand in the file, which the closing test compares as a
// list. Parsing with exceptions off turns an unreadable file into a discarded value instead of a
// throw.
nlohmann::ordered_json readJson(const QString& path)
{
    return nlohmann::ordered_json::parse(readFile(path).toStdString(), nullptr, false);
}

// The text under `key`, empty when absent.
QString textAt(const Json& object, const char* key)
{
    // A value that is not a string also gives an empty text, so comparing with an empty QString
    // covers both a missing key and one of another type.
    const auto found = object.find(key);
    return found != object.end() && found->is_string()
        ? QString::fromStdString(found->get<std::string>())
        : QString();
}

// One login window over a fresh test server with one tenant (7): the administrator "ana" with
// her person, and "nobody" without one. The settings point at the server.
struct LoginFixture
{
    // Before the environment, so that the client's connections close before the server stops.
    testserver::TestServer server { serverOptions() };
    // Members are destroyed in reverse order: page, log, environment, then server. Keep this order
    // when adding members, since the page works on the environment's container.
    TestEnvironment env;
    std::unique_ptr<LogCapture> log;
    std::unique_ptr<LoginPage> page;

    // `latestVersion`: what the server publishes; `settings`: added to the settings file.
    explicit LoginFixture(
        const Json& latestVersion = Json(), const Json& extraSettings = Json::object())
    {
        // The server runs before anything else is set up, because its base address goes into the
        // settings file further down.
        server.start();
        // A null value leaves the server's own published version as it is; tests about updates
        // pass a record here.
        if (!latestVersion.is_null())
            server.setLatestVersion(latestVersion);
        auto& store = server.store();
        store.setTenantCode(7, "ACME");
        // Role 3 belongs to client 0 while the users belong to client 7. Ana's row refers to it by
        // id, and the test of a good login expects her to count as an administrator through it.
        store.insert("security.role",
            { { "id", 3 }, { "id_client", 0 }, { "name", "Admin" }, { "rights", Json::array() } });
        store.insert("person.contact",
            { { "id", 5 }, { "id_client", 7 }, { "firstname", "Ana" }, { "lastname", "Lima" } });
        store.insert("person.user",
            { { "id", 11 }, { "id_client", 7 }, { "key", "ana" }, { "value", "ana@example.org" },
                { "password", server.cipher().encipher(password) }, { "id_contact", 5 },
                { "roles", { 3 } }, { "is_deleted", 0 } });
        // Same password as Ana, but no id_contact and no roles, so a sign-in with this row tests a
        // user without a person.
        store.insert("person.user",
            { { "id", 12 }, { "id_client", 7 }, { "key", "nobody" },
                { "value", "nobody@example.org" },
                { "password", server.cipher().encipher(password) }, { "is_deleted", 0 } });
        Json settings { { "api.baseUrl", server.baseUrl() }, { "login.email", "ana@example.org" },
            { "login.codeClient", "ACME" } };
        // Extra settings win over the defaults above: passing an empty "login.email" replaces
        // Ana's address, which is how the focus test starts with nothing remembered.
        settings.update(extraSettings);
        writeFile(settingsPath(env.folders()), QByteArray::fromStdString(settings.dump()));
        // Capture starts before the settings are read and the page is built, so that lines logged
        // from here on can be counted.
        log = std::make_unique<LogCapture>();
        // The file must be written before this read, and the read must finish before the page is
        // built, because the page fills its e-mail and code fields from the stored settings.
        awaitTask(env.container().appSettingsProvider()->build());
        QCoro::waitFor(ApiService::initCache(env.folders().applicationSupportFolder()));
        // The login tests find this size again in the log as 400.0x750.0 and in the file as
        // loginPrefWidth and loginPrefHeight.
        env.window().currentSize = QSize(400, 750);
        page = std::make_unique<LoginPage>(&env.container());
    }
    // The page goes first, while the container it was built on still exists; only then is the
    // session ended.
    ~LoginFixture()
    {
        page.reset();
        env.signOut();
    }

    AppContainer& container() { return env.container(); }
    // Looks at the token, not at the session object. During a sign-in the session is filled
    // earlier than the token, so the two can differ for a while.
    bool signedIn() { return container().authTokenProvider()->state().has_value(); }

    // Types all three fields, submits, and waits until the page is no longer signing in. A timeout
    // in QTRY_VERIFY leaves this helper but not the calling test, which goes on with its own
    // checks after the failure is recorded.
    void signIn(const QString& email, const QString& typedPassword, const QString& code)
    {
        page->emailField()->setText(email);
        page->passwordField()->setText(typedPassword);
        page->codeClientField()->setText(code);
        page->submitLogin();
        QTRY_VERIFY(!page->isSigningIn());
    }
};
} // namespace

// The login window against the test server: the replies to a sign-in, what a good one sets and
// saves, the version badge and the update, and the closing save.
class TestLoginPage : public QObject
{
    Q_OBJECT

private slots:
    // Sets the installed version for the whole class; the badge tests that use the server compare
    // its published version with this one.
    void initTestCase() { QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0")); }

    void loginReplies_data();
    void loginReplies();
    void fieldsAreSentAsTyped_data();
    void fieldsAreSentAsTyped();
    void goodLoginSetsTheSessionAndSavesBeforeHandingOver();
    void initialFocusIsTheFirstFieldToType_data();
    void initialFocusIsTheFirstFieldToType();
    void versionBadge_data();
    void versionBadge();
    void versionBadgeReadsTheServer();
    void installerAddress_data();
    void installerAddress();
    void updateRemovesTheOldInstallerAndHandsOverTheAddress();
    void updateRefusedOrNotStartedKeepsTheWindow();
    void closingStoresTheLanguageAndThemeChosenHere();
    void signingInKeepsTheLookChosenHere();
};

// A row with status 0 gets the test server's real answer to the typed credentials; another status
// sends the scripted body instead. The expected toast is compared in full, except for
// "unreachable", where it is a prefix.
void TestLoginPage::loginReplies_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("typedPassword");
    // A reply scripted in place of the server's, when not empty.
    QTest::addColumn<int>("scriptedStatus");
    QTest::addColumn<QString>("scriptedBody");
    QTest::addColumn<bool>("unreachable");
    // Ana's row on the server may sign in tomorrow only.
    QTest::addColumn<bool>("outsideHours");
    QTest::addColumn<ToasterColor>("kind");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<bool>("signsIn");

    const QString ana = QStringLiteral("ana@example.org");
    const QString good = QString::fromLatin1(password);
    const QString unexpected = QStringLiteral("Une erreur inattendue est survenue.");
    const QString notNow = QStringLiteral("Non autorisé à cette heure ou ce jour!. \n"
                                          "Veuillez contacter votre administrateur.");
    // Wraps a text in the error form of a reply, with null data, for the rows that script a 403.
    const auto refusal = [](const std::string& message) {
        return QString::fromStdString(Json { { "type", "error" }, { "success", false },
            { "message", message },
            { "data", nullptr } }.dump());
    };
    QTest::newRow("permitted") << ana << good << 0 << QString() << false << false
                               << ToasterColor::green << QStringLiteral("Connexion réussie.") << 5
                               << true;
    // The reply itself is a good 200 with a token, so the client has to refuse by reading the
    // user's days and hours. On a Monday the row permits Tuesday from 00:00 to 23:59, which
    // excludes today at any hour.
    QTest::newRow("not permitted now")
        << ana << good << 200
        << QString::fromStdString(loginBody("t0k3n",
               { { "user",
                     anaUser({ { "days", tomorrowName().toStdString() }, { "start_time", "00:00" },
                         { "end_time", "23:59" } }) },
                   { "contact", nullptr } }))
        << false << false << ToasterColor::orange << notNow << 10 << false;
    // The token is valid but the entity has no user, which must end in an error toast and not in a
    // session without a user.
    QTest::newRow("no user") << ana << good << 200
                             << QString::fromStdString(
                                    loginBody("t0k3n", { { "contact", nullptr } }))
                             << false << false << ToasterColor::red
                             << QStringLiteral("Erreur: Profil utilisateur invalide ou incomplet.")
                             << 4 << false;
    // The server's own reply for a user with no linked person: a missing contact does not stop the
    // sign-in.
    QTest::newRow("no contact") << QStringLiteral("nobody@example.org") << good << 0 << QString()
                                << false << false << ToasterColor::green
                                << QStringLiteral("Connexion réussie.") << 5 << true;
    // Differs from the row before in that the contact key is left out of the reply altogether; the
    // sign-in must still succeed.
    QTest::newRow("contact key absent")
        << ana << good << 200
        << QString::fromStdString(loginBody("t0k3n", { { "user", anaUser() } })) << false << false
        << ToasterColor::green << QStringLiteral("Connexion réussie.") << 5 << true;
    // The reply is the server's own, brought about by a wrong password. The toast shows a fixed
    // text, in contrast to the 403 rows, which can show the server's reason.
    QTest::newRow("401") << ana << QStringLiteral("wrong") << 0 << QString() << false << false
                         << ToasterColor::red
                         << QStringLiteral(
                                "Erreur d'identification. Veuillez vérifier vos informations.")
                         << 4 << false;
    // A refusal shows the server's reason as a warning, whatever the user's row holds.
    QTest::newRow("403 outside hours") << ana << good << 0 << QString() << false << true
                                       << ToasterColor::orange << notNow << 10 << false;
    // The blank at the start and the line break at the end are trimmed, while the markup must come
    // through as plain characters.
    QTest::newRow("403 other reason")
        << ana << good << 403 << refusal(" Compte suspendu <b>par</b> l'administrateur.\n") << false
        << false << ToasterColor::orange
        << QStringLiteral("Compte suspendu <b>par</b> l'administrateur.") << 10 << false;
    // Long reasons are cut to 300 characters: 5000 letters become 299 and one ellipsis character.
    QTest::newRow("403 long reason")
        << ana << good << 403 << refusal(std::string(5000, 'x')) << false << false
        << ToasterColor::orange << QString(299, QLatin1Char('x')) + QChar(0x2026) << 10 << false;
    // Shared by the three rows that follow: a null message, one that is blank after trimming, and
    // a body that is not JSON. Each falls back to this text with the status in it and stays a
    // warning of 10 seconds.
    const QString noReason = QStringLiteral("Connexion refusée par le serveur (403).");
    QTest::newRow("403 no message")
        << ana << good << 403 << QStringLiteral(R"({"success":false,"message":null})") << false
        << false << ToasterColor::orange << noReason << 10 << false;
    QTest::newRow("403 blank message") << ana << good << 403 << refusal(" \n ") << false << false
                                       << ToasterColor::orange << noReason << 10 << false;
    QTest::newRow("403 not JSON") << ana << good << 403 << QStringLiteral("Forbidden") << false
                                  << false << ToasterColor::orange << noReason << 10 << false;
    QTest::newRow("500") << ana << good << 500 << QStringLiteral(R"({"success":false})") << false
                         << false << ToasterColor::red
                         << QStringLiteral("Erreur serveur (500). Veuillez réessayer.") << 4
                         << false;
    // The server is stopped, so no status exists. The row gives the text up to the opening
    // parenthesis; the test checks the address and the ending by themselves.
    QTest::newRow("unreachable") << ana << good << 0 << QString() << true << false
                                 << ToasterColor::red
                                 << QStringLiteral("Erreur de réseau ou serveur inaccessible: (")
                                 << 4 << false;
    // The status is 200 but the token is the number 12. This row and the next two cover replies of
    // the wrong shape, which must give the general error and no session.
    QTest::newRow("token not a text")
        << ana << good << 200 << QString::fromStdString(loginBody(12, { { "user", anaUser() } }))
        << false << false << ToasterColor::red << unexpected << 4 << false;
    QTest::newRow("data not an object")
        << ana << good << 200 << QStringLiteral(R"({"success":true,"data":"t0k3n"})") << false
        << false << ToasterColor::red << unexpected << 4 << false;
    QTest::newRow("no token") << ana << good << 200
                              << QStringLiteral(R"({"success":true,"data":{"entity":{}}})") << false
                              << false << ToasterColor::red << unexpected << 4 << false;
    // The body is the one that signs in under 200 in "contact key absent", so the status alone
    // causes the refusal here.
    QTest::newRow("201") << ana << good << 201
                         << QString::fromStdString(loginBody("t0k3n", { { "user", anaUser() } }))
                         << false << false << ToasterColor::red << unexpected << 4 << false;
}

void TestLoginPage::loginReplies()
{
    QFETCH(QString, email);
    QFETCH(QString, typedPassword);
    QFETCH(int, scriptedStatus);
    QFETCH(QString, scriptedBody);
    QFETCH(bool, unreachable);
    QFETCH(bool, outsideHours);
    QFETCH(ToasterColor, kind);
    QFETCH(QString, toast);
    QFETCH(int, seconds);
    QFETCH(bool, signsIn);

    LoginFixture fixture;
    // The scripted reply has to be queued before signIn, as the page sends its request there.
    if (scriptedStatus != 0)
        fixture.server.replyNext("/login", { scriptedStatus, scriptedBody.toStdString() });
    // Stopped after the fixture is complete, so the settings are read and the page is built as
    // usual and the failure comes at the sign-in.
    if (unreachable)
        fixture.server.stop();
    if (outsideHours) {
        // Changes Ana's row on the server, so that the server itself refuses her although the
        // password is right.
        fixture.server.store().save("person.user", 7,
            { { "id", 11 }, { "days", tomorrowName().toStdString() }, { "start_time", "00:00" },
                { "end_time", "23:59" } });
    }
    fixture.signIn(email, typedPassword, QStringLiteral("ACME"));

    // A reference to the recorder's list, not a copy, so the later count of exactly one toast also
    // covers any toast added in the meantime.
    const QList<ToastRecorder::Toast>& toasts = fixture.env.toasts().toasts();
    QVERIFY(!toasts.isEmpty());
    QCOMPARE(toasts.first().kind, kind);
    if (unreachable)
        QVERIFY2(toasts.first().message.startsWith(toast), qPrintable(toasts.first().message));
    else
        QCOMPARE(toasts.first().message, toast);
    QCOMPARE(toasts.first().duration, std::chrono::milliseconds(seconds * 1000));
    QCOMPARE(toasts.size(), 1);
    // Waits for the token in the rows that sign in. Where no sign-in is expected the condition
    // holds at once, so those rows lose no time here.
    QTRY_COMPARE(fixture.signedIn(), signsIn);
    QVERIFY(!fixture.container().spinnerNotifierProvider()->state().visible);
    QVERIFY(fixture.page.get() == nullptr || fixture.page->loginButton()->isEnabled());
    // Completes the prefix check: the message names the server's address and closes the
    // parenthesis.
    if (unreachable) {
        QVERIFY(toasts.first().message.contains(QString::fromStdString(fixture.server.baseUrl())));
        QVERIFY(toasts.first().message.endsWith(QStringLiteral(").")));
    }
    if (!signsIn) {
        // Nothing of the user is kept, and the fields keep what was typed.
        QVERIFY(!fixture.container().signedInSession()->isSignedIn());
        QVERIFY(!fixture.container().userProvider()->state());
        QCOMPARE(fixture.page->passwordField()->text(), typedPassword);
    } else {
        const std::optional<User>& user = fixture.container().userProvider()->state();
        QVERIFY(user);
        // A contact is expected only for Ana with the server's own reply. "nobody" has no person,
        // and the scripted reply that signs in, "contact key absent", carries none either.
        QCOMPARE(user->contact.has_value(),
            email == QStringLiteral("ana@example.org") && scriptedStatus == 0);
    }
}

// The spaces around the values are the point of the first row: the page must not trim what it
// sends.
void TestLoginPage::fieldsAreSentAsTyped_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("typedPassword");
    QTest::addColumn<QString>("code");
    QTest::newRow("blanks kept") << QStringLiteral("  ana@example.org ")
                                 << QStringLiteral(" s3cret") << QStringLiteral("ACME ");
    QTest::newRow("empty") << QString() << QString() << QString();
}

// Reads the request from the server's record instead of judging by the reply, since both rows are
// refused and the toast would not show what was sent.
void TestLoginPage::fieldsAreSentAsTyped()
{
    QFETCH(QString, email);
    QFETCH(QString, typedPassword);
    QFETCH(QString, code);
    LoginFixture fixture;
    fixture.signIn(email, typedPassword, code);

    const std::optional<testserver::SeenCall> call = fixture.server.lastCall("/login");
    QVERIFY(call);
    // The body is parsed and dumped again, so the comparison is about keys and values and not
    // about spacing. An additional key in the request would make it fail.
    const Json sent = Json::parse(call->body);
    QCOMPARE(QString::fromStdString(sent.dump()),
        QString::fromStdString(Json { { "value", email.toStdString() },
            { "password", typedPassword.toStdString() }, { "client", code.toStdString() } }
                                   .dump()));
    QVERIFY(!call->authorization); // no token is held yet
    QVERIFY(!fixture.signedIn()); // the server refuses untrimmed or empty credentials
}

// Follows one sign-in through its stages: button disabled and overlay shown, session set, overlay
// hidden, settings read and saved, and last the token. Everything checked after the token appears
// must already be in place, because those checks do not wait.
void TestLoginPage::goodLoginSetsTheSessionAndSavesBeforeHandingOver()
{
    LoginFixture fixture;
    AppContainer& container = fixture.container();
    // The user's server settings, which replace the local ones at sign-in.
    fixture.server.store().insert("public.settings",
        { { "id", 40 }, { "id_client", 7 }, { "id_user", 11 }, { "resource", "properties" },
            { "is_deleted", 0 }, { "text", R"({"theme":"light","agenda.mode":"week"})" } });
    // The settings read after the overlay is gone is slow: the button must stay disabled.
    fixture.server.delayNext("/object", std::chrono::milliseconds(600));

    // The code field is left alone: it already holds "ACME" from the settings file.
    fixture.page->emailField()->setText(QStringLiteral("ana@example.org"));
    fixture.page->passwordField()->setText(QString::fromLatin1(password));
    // Submitting returns while the request is still under way, so the busy state can be checked on
    // the very next line.
    fixture.page->submitLogin();
    QVERIFY(fixture.page->isSigningIn());
    QVERIFY(!fixture.page->loginButton()->isEnabled());
    QCOMPARE(container.spinnerNotifierProvider()->state().message,
        QStringLiteral("Connexion en cours..."));
    QTRY_VERIFY(container.signedInSession()->isSignedIn());
    QTRY_VERIFY(!container.spinnerNotifierProvider()->state().visible);
    // This check and the next rely on the 600 ms delay set above, which keeps the sign-in between
    // hiding the overlay and setting the token. With a quick reply the stage could pass unseen.
    QVERIFY(!fixture.signedIn());
    QVERIFY(!fixture.page->loginButton()->isEnabled());
    fixture.page->submitLogin(); // ignored: one sign-in at a time
    QTRY_VERIFY(fixture.signedIn());
    // Still one call although submitLogin ran twice, which shows that the second one was dropped
    // and not queued.
    QCOMPARE(fixture.server.callCount("/login"), 1);

    QCOMPARE(container.signedInSession()->clientId(), 7);
    QCOMPARE(container.signedInSession()->connectedUser().key, QStringLiteral("ana"));
    QVERIFY(container.signedInSession()->connectedUser().isAdmin());
    QCOMPARE(container.userProvider()->state()->contact->firstname, QStringLiteral("Ana"));
    QCOMPARE(container.agenda()->professionalNameProvider()->state(), QStringLiteral("ana"));
    QCOMPARE(fixture.log->count(QStringLiteral("Utilisateur connecté : Ana Lima")), 1);
    QCOMPARE(fixture.log->count(QStringLiteral("Taille de la fenêtre de login: 400.0x750.0")), 1);
    QCOMPARE(
        fixture.log->count(QStringLiteral("Dimensions de login sauvegardées: 400.0x750.0")), 1);

    // The server's settings, then the five keys of the sign-in, the password never; the language
    // and look, not changed here, are the user's own.
    const auto saved = readJson(settingsPath(fixture.env.folders()));
    // This value was only in the server's row, so finding it in the local file shows that the
    // server's settings were taken over.
    QCOMPARE(textAt(saved, "agenda.mode"), QStringLiteral("week"));
    QCOMPARE(textAt(saved, "login.email"), QStringLiteral("ana@example.org"));
    QCOMPARE(textAt(saved, "login.codeClient"), QStringLiteral("ACME"));
    // An empty text here means that no language was stored: none was picked on this window, so the
    // sign-in must not write one.
    QCOMPARE(textAt(saved, "localeCode"), QString());
    QCOMPARE(textAt(saved, "theme"), QStringLiteral("light"));
    QCOMPARE(container.currentLocaleProvider()->languageCode(), QStringLiteral("fr"));
    QCOMPARE(container.appThemeProvider()->state(), AppTheme::light);
    // The server's settings do not hold the address, so it has to survive their taking the place
    // of the local ones; without it the next start could not find this server.
    QCOMPARE(textAt(saved, "api.baseUrl"), QString::fromStdString(fixture.server.baseUrl()));
    QCOMPARE(textAt(saved, "loginPrefWidth"), QStringLiteral("400.0"));
    QCOMPARE(textAt(saved, "loginPrefHeight"), QStringLiteral("750.0"));
    // Searches the raw bytes of the file, so the plain password would be found under any key.
    QVERIFY(readFile(settingsPath(fixture.env.folders())).indexOf(password) < 0);
    // A single row means the existing settings row was updated and no second one added. Its text
    // now holds a key of the sign-in, so the save went to the server as well as to the file.
    const auto rows = fixture.server.store().list("public.settings", 7, {}, std::nullopt);
    QCOMPARE(rows.size(), std::size_t(1));
    QVERIFY(textAt(rows.front(), "text").contains(QStringLiteral("login.codeClient")));
}

// The look switched on this window is stored with the sign-in, like the language: the server's
// settings read at sign-in do not bring back the one stored there, and a session ended by
// "Quitter" starts again in the chosen look.
void TestLoginPage::signingInKeepsTheLookChosenHere()
{
    LoginFixture fixture;
    AppContainer& container = fixture.container();
    fixture.server.store().insert("public.settings",
        { { "id", 40 }, { "id_client", 7 }, { "id_user", 11 }, { "resource", "properties" },
            { "is_deleted", 0 }, { "text", R"({"theme":"light"})" } });
    // Sets a known starting look, so that one click on the switcher must lead to dark, the
    // opposite of what the server has stored.
    container.appThemeProvider()->setState(AppTheme::light);
    fixture.page->themeSwitcher()->click();
    QCOMPARE(container.appThemeProvider()->state(), AppTheme::dark);

    fixture.page->emailField()->setText(QStringLiteral("ana@example.org"));
    fixture.page->passwordField()->setText(QString::fromLatin1(password));
    fixture.page->submitLogin();
    QTRY_VERIFY(fixture.signedIn());

    QCOMPARE(
        textAt(readJson(settingsPath(fixture.env.folders())), "theme"), QStringLiteral("dark"));
    const auto rows = fixture.server.store().list("public.settings", 7, {}, std::nullopt);
    QCOMPARE(rows.size(), std::size_t(1));
    // The text is searched as it is stored, so the check depends on JSON written without a space
    // after the colon.
    QVERIFY(textAt(rows.front(), "text").contains(QStringLiteral(R"("theme":"dark")")));

    // The session ends with "Quitter" on the main window.
    fixture.page.reset();
    {
        // The window lives in its own block, so it is gone before a second container is set up
        // below.
        HomePage home(&container);
        home.resize(1200, 900);
        home.show();
        QVERIFY(QTest::qWaitForWindowExposed(&home));
        // Closing is tried once the main window has finished loading, which gets 15 seconds in
        // place of the macro's shorter default.
        QTRY_VERIFY_WITH_TIMEOUT(home.content() != HomePage::Content::loading, 15000);
        // The answer has to be queued beforehand, because the closing routine asks for
        // confirmation while it is being awaited.
        fixture.env.dialogs().queueConfirmation(true);
        QVERIFY(awaitTask(home.handleAppClosing()));
        QCOMPARE(fixture.env.dialogs().confirmations().size(), 1);
        QCOMPARE(
            fixture.env.dialogs().confirmations().at(0).confirmLabel, QStringLiteral("Quitter"));
    }
    // The next start reads the settings file before the login window shows.
    AppContainer next;
    // A second container has its own notifiers and knows nothing of the switch made above, so the
    // look is taken from the stored settings through seedFrom.
    const SettingsState2 stored = awaitTask(next.appSettingsProvider()->build());
    next.appThemeProvider()->seedFrom(stored.appSettings);
    QCOMPARE(next.appThemeProvider()->state(), AppTheme::dark);
    // Quitting saves again. The row must still be the only one and still say dark, so the closing
    // save did not write the old look back.
    const auto afterQuit = fixture.server.store().list("public.settings", 7, {}, std::nullopt);
    QCOMPARE(afterQuit.size(), std::size_t(1));
    QVERIFY(textAt(afterQuit.front(), "text").contains(QStringLiteral(R"("theme":"dark")")));
}

// "e-mail only" still expects the password field: an empty code does not draw the focus, as the
// password comes before it. An empty e-mail comes first whatever the code is.
void TestLoginPage::initialFocusIsTheFirstFieldToType_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("codeClient");
    QTest::addColumn<bool>("inPassword");
    QTest::newRow("both remembered") << "ana@example.org"
                                     << "ACME" << true;
    QTest::newRow("e-mail only") << "ana@example.org"
                                 << "" << true;
    QTest::newRow("code only") << ""
                               << "ACME" << false;
    QTest::newRow("nothing remembered") << ""
                                        << "" << false;
}

// The window opens with the keyboard in the first field still to be typed; with the e-mail and
// code remembered, typing the password and pressing Enter signs in.
void TestLoginPage::initialFocusIsTheFirstFieldToType()
{
    QFETCH(QString, email);
    QFETCH(QString, codeClient);
    QFETCH(bool, inPassword);
    LoginFixture fixture(Json(),
        { { "login.email", email.toStdString() },
            { "login.codeClient", codeClient.toStdString() } });
    // The page is placed in its window after it is built, as the root view does.
    QWidget window;
    (new QVBoxLayout(&window))->addWidget(fixture.page.get());
    // The layout made the window the page's parent, so the window would delete a page that the
    // fixture's unique_ptr also owns. The guard is declared last and so runs first, also when a
    // failed check returns early.
    const auto giveBack = qScopeGuard([&fixture] { fixture.page->setParent(nullptr); });
    window.show();
    // Keyboard focus belongs to the active window, so the focus widget is not looked at until the
    // window is active.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QLineEdit* expected = inPassword ? fixture.page->passwordField() : fixture.page->emailField();
    QTRY_COMPARE(QApplication::focusWidget(), expected);
    // Only "both remembered" goes on to sign in; the other rows would still need an e-mail or a
    // code.
    if (!inPassword || codeClient.isEmpty())
        return;

    // The keys go to whichever widget has the focus, not to a named field, so this works just as
    // it would for a user who starts typing at once.
    QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(password));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(fixture.signedIn());
    QCOMPARE(fixture.server.callCount("/login"), 1);
}

// Each row pairs an installed version, read as 1.0.0 or still unread, with a state of the server's
// answer and gives the badge kind that must follow.
void TestLoginPage::versionBadge_data()
{
    QTest::addColumn<bool>("installedRead");
    QTest::addColumn<int>("latestState"); // 0 loading, 1 failed, 2 a value
    QTest::addColumn<bool>("published");
    QTest::addColumn<QString>("version"); // none when null
    QTest::addColumn<VersionBadge::Kind>("kind");
    using K = VersionBadge::Kind;
    QTest::newRow("asking") << true << 0 << false << QString() << K::loading;
    QTest::newRow("asking, installed unread") << false << 0 << false << QString() << K::loading;
    QTest::newRow("failed") << true << 1 << false << QString() << K::nothing;
    // Without the installed version there is nothing to compare 2.0.0 with, so no update is
    // offered.
    QTest::newRow("installed unread")
        << false << 2 << true << QStringLiteral("2.0.0") << K::nothing;
    QTest::newRow("newer") << true << 2 << true << QStringLiteral("1.1.0") << K::updateChip;
    // The versions are compared as texts and not by order: 0.9.0 differs from 1.0.0, and that is
    // enough to offer it.
    QTest::newRow("older counts too")
        << true << 2 << true << QStringLiteral("0.9.0") << K::updateChip;
    QTest::newRow("same text") << true << 2 << true << QStringLiteral("1.0.0") << K::upToDate;
    // No record at all shows nothing, whereas in the next row a record that lacks its version is
    // reported as unknown.
    QTest::newRow("none published") << true << 2 << false << QString() << K::nothing;
    QTest::newRow("record without version")
        << true << 2 << true << QString() << K::unknownServerVersion;
}

void TestLoginPage::versionBadge()
{
    QFETCH(bool, installedRead);
    QFETCH(int, latestState);
    QFETCH(bool, published);
    QFETCH(QString, version);
    QFETCH(VersionBadge::Kind, kind);
    using Latest = AsyncValue<std::optional<SoftwareVersion>>;
    const auto installed = installedRead ? AsyncValue<QString>::data(QStringLiteral("1.0.0"))
                                         : AsyncValue<QString>::loading();
    std::optional<SoftwareVersion> record;
    // Keeps two cases apart: `record` stays empty when nothing is published, and is present with
    // an unset version when the column is null.
    if (published) {
        record = SoftwareVersion();
        if (!version.isNull())
            record->version = version;
    }
    const Latest latest = latestState == 0 ? Latest::loading()
        : latestState == 1                 ? Latest::error(QStringLiteral("hors ligne"))
                                           : Latest::data(record);
    // The rule is tested first as a plain function of the two values, then through a widget built
    // on notifiers that hold the same values.
    QCOMPARE(VersionBadge::kindFor(installed, latest), kind);

    // The widget shows the row's texts.
    LocalVersionNotifier installedHolder(installed);
    LatestVersionNotifier latestHolder(latest);
    // The badge gets pointers to the two holders, which are declared before it and so outlive it.
    VersionBadge badge(&installedHolder, &latestHolder);
    QCOMPARE(badge.kind(), kind);
    // The chip's text is put together with the row's version, for example "Action requise :
    // installer la v1.1.0". The loading and nothing kinds must show an empty text.
    const QString expected = kind == VersionBadge::Kind::updateChip
        ? QStringLiteral("Action requise : installer la v") + version
        : kind == VersionBadge::Kind::upToDate ? QStringLiteral("À jour")
        : kind == VersionBadge::Kind::unknownServerVersion
        ? QStringLiteral("Version du serveur : inconnue")
        : QString();
    QCOMPARE(badge.text(), expected);
}

void TestLoginPage::versionBadgeReadsTheServer()
{
    LoginFixture fixture;
    VersionBadge* badge = fixture.page->versionBadge();
    QCOMPARE(fixture.page->versionLine()->text(), QStringLiteral("Version: 1.0.0"));
    // The run's first question leaves once the badge is on screen, not while the window is built.
    QVERIFY(!fixture.container().versions()->latestVersionAsked());
    // Until the question has been answered the badge must stay in its loading state, not claim to
    // be up to date.
    QCOMPARE(badge->kind(), VersionBadge::Kind::loading);
    fixture.page->show();
    QVERIFY(QTest::qWaitForWindowExposed(fixture.page.get()));
    // Asked once painted (tst_after_first_paint tells the paint from the time limit).
    QTRY_VERIFY(fixture.container().versions()->latestVersionAsked());
    QTRY_COMPARE(badge->kind(), VersionBadge::Kind::upToDate);
    QCOMPARE(fixture.server.callCount("/version"), 1);
    // The badge speaks the language chosen on the window.
    QCOMPARE(badge->text(), QStringLiteral("À jour"));
    // A change of language must rewrite the text of a badge that already has its answer, without a
    // new request; the count of calls is checked again at the end.
    QTest::mouseClick(
        fixture.page->languageSelector()->flagButton(QStringLiteral("en")), Qt::LeftButton);
    QTRY_COMPARE(badge->text(), QStringLiteral("Up to date"));
    QTest::mouseClick(
        fixture.page->languageSelector()->flagButton(QStringLiteral("fr")), Qt::LeftButton);
    QTRY_COMPARE(badge->text(), QStringLiteral("À jour"));

    // A second login window of the same run asks nothing again.
    fixture.server.setLatestVersion(
        { { "version", "1.2.0" }, { "value", "https://x.test/a.exe" } });
    // The new page is built before the old one is released, on the same container. The answer kept
    // there must be used at once: if the server were asked again, 1.2.0 would turn the badge into
    // an update chip.
    fixture.page = std::make_unique<LoginPage>(&fixture.container());
    QCOMPARE(fixture.page->versionBadge()->kind(), VersionBadge::Kind::upToDate);
    // Gives a request that should not be sent some time to reach the server before the calls are
    // counted.
    QTest::qWait(50);
    QCOMPARE(fixture.server.callCount("/version"), 1);
}

// Columns are the published address, the configured default and the address handed to the system.
// An address that is not accepted gives way to the default, and a default that is not accepted
// gives way to the built-in one.
void TestLoginPage::installerAddress_data()
{
    QTest::addColumn<QString>("value"); // none when null
    QTest::addColumn<QString>("defaultAddress");
    QTest::addColumn<QString>("handedOver");
    const QString fallback = QStringLiteral("https://dl.example.org/download/AumiraOne_Setup.exe");
    const QString builtIn = InstallerAddress::builtInDefault();
    QTest::newRow("https exe") << QStringLiteral("https://x.test/v2/Setup.exe") << fallback
                               << QStringLiteral("https://x.test/v2/Setup.exe");
    // A package ending in .msix is handed over with the ms-appinstaller prefix, while other files
    // keep their plain address.
    QTest::newRow("https msix") << QStringLiteral("https://x.test/v2/app.msix") << fallback
                                << QStringLiteral(
                                       "ms-appinstaller:?source=https://x.test/v2/app.msix");
    // The ending is matched as written: .MSIX is still accepted as an address but gets no prefix.
    QTest::newRow("msix letter case counts")
        << QStringLiteral("https://x.test/app.MSIX") << fallback
        << QStringLiteral("https://x.test/app.MSIX");
    QTest::newRow("ftp") << QStringLiteral("ftp://x.test/Setup.exe") << fallback << fallback;
    QTest::newRow("plain http") << QStringLiteral("http://x.test/Setup.exe") << fallback
                                << fallback;
    // The scheme is matched by letter case too, so capitals send this address to the default.
    QTest::newRow("HTTPS capitals")
        << QStringLiteral("HTTPS://x.test/Setup.exe") << fallback << fallback;
    // This text is empty but not null, so it reaches the function as a published value; the next
    // row, being null, stands for no value at all.
    QTest::newRow("empty") << QString(QStringLiteral("")) << fallback << fallback;
    QTest::newRow("absent") << QString() << fallback << fallback;
    QTest::newRow("no host") << QStringLiteral("https:///Setup.exe") << fallback << fallback;
    QTest::newRow("blank inside") << QStringLiteral("https://x.test/a b.exe") << fallback
                                  << fallback;
    QTest::newRow("option-like") << QStringLiteral("--help") << fallback << fallback;
    QTest::newRow("bad default too")
        << QStringLiteral("file:///tmp/x.exe") << QStringLiteral("javascript:alert(1)") << builtIn;
    // The prefix is also added when the address comes from the default, so the ending is looked at
    // after the choice is made.
    QTest::newRow("msix default") << QString() << QStringLiteral("https://x.test/app.msix")
                                  << QStringLiteral(
                                         "ms-appinstaller:?source=https://x.test/app.msix");
}

void TestLoginPage::installerAddress()
{
    QFETCH(QString, value);
    QFETCH(QString, defaultAddress);
    QFETCH(QString, handedOver);
    const std::optional<QString> published = value.isNull() ? std::nullopt : std::optional(value);
    QCOMPARE(InstallerAddress::choose(published, defaultAddress), handedOver);
    QVERIFY(InstallerAddress::builtInDefault().startsWith(QStringLiteral("https://")));
    QVERIFY(InstallerAddress::builtInDefault().endsWith(
        QStringLiteral("/download/AumiraOne_Setup.exe")));
}

void TestLoginPage::updateRemovesTheOldInstallerAndHandsOverTheAddress()
{
    // The published address uses ftp and cannot be accepted, so the configured default is the one
    // that must reach the launcher below.
    LoginFixture fixture({ { "version", "1.1.0" }, { "value", "ftp://old.test/x.exe" } },
        { { "update.defaultInstallerUrl", "https://dl.test/Setup.exe" } });
    const QString oldInstaller = QDir(fixture.env.folders().downloadsFolder())
                                     .filePath(QStringLiteral("AumiraOne_Setup.exe"));
    // Puts a file with the installer's name into the test's downloads folder; the update must
    // delete it before handing over.
    QVERIFY(writeFile(oldInstaller, "MZ"));
    VersionBadge* badge = fixture.page->versionBadge();
    // The chip cannot be clicked before the server's answer is in. The page is not shown in this
    // test, so the question has to go out without a first paint.
    QTRY_COMPARE(badge->kind(), VersionBadge::Kind::updateChip);

    fixture.env.dialogs().queueConfirmation(true);
    badge->clickChip();
    // The window's end is the last step of an accepted update, so the dialog, the deleted file,
    // the toast and the launch can be checked afterwards without waiting.
    QTRY_VERIFY(fixture.env.window().destroyed);
    const ConfirmationRequest asked = fixture.env.dialogs().confirmations().at(0);
    QCOMPARE(asked.title, QStringLiteral("Mise à jour disponible"));
    QCOMPARE(asked.message,
        QStringLiteral("Une nouvelle version (1.1.0) est prête. \n\nL'application va se fermer "
                       "pour lancer le téléchargement de l'installateur."));
    QCOMPARE(asked.confirmLabel, QStringLiteral("Mettre à jour"));
    QVERIFY(!QFile::exists(oldInstaller));
    QCOMPARE(fixture.env.toasts().messages(ToasterColor::green),
        QStringList { QStringLiteral("Ancienne version de l'installeur supprimée.") });
    const auto& runs = fixture.env.processLauncher().runs;
    // One launch with the address as its single argument; the program is the one UpdateLauncher
    // names for the platform.
    QCOMPARE(runs.size(), 1);
    QCOMPARE(runs.at(0).program, UpdateLauncher::handlerProgram());
    QCOMPARE(runs.at(0).arguments, QStringList { QStringLiteral("https://dl.test/Setup.exe") });
    // The closing save does not run.
    QCOMPARE(fixture.log->count(QStringLiteral("_handleAppClosing")), 0);
}

void TestLoginPage::updateRefusedOrNotStartedKeepsTheWindow()
{
    LoginFixture fixture;
    // The record is built by hand and given straight to triggerUpdate, so neither the badge nor
    // the server's version takes part.
    SoftwareVersion latest;
    latest.version = QStringLiteral("2.0.0");
    latest.value = QStringLiteral("https://x.test/app.msix");

    fixture.env.dialogs().queueConfirmation(false);
    awaitTask(fixture.page->triggerUpdate(latest));
    QVERIFY(fixture.env.processLauncher().runs.isEmpty());

    // The launcher now records the attempt but reports that nothing started. In that case the
    // application must not close, or the user would be left with neither program nor installer.
    fixture.env.processLauncher().starts = false;
    fixture.env.dialogs().queueConfirmation(true);
    awaitTask(fixture.page->triggerUpdate(latest));
    // Still one run in total, which also confirms that the refused attempt before it launched
    // nothing.
    QCOMPARE(fixture.env.processLauncher().runs.size(), 1);
    QCOMPARE(fixture.env.processLauncher().runs.at(0).arguments,
        QStringList { QStringLiteral("ms-appinstaller:?source=https://x.test/app.msix") });
    QVERIFY(!fixture.env.window().destroyed);
    QVERIFY(fixture.env.toasts().toasts().isEmpty()); // no old installer, no message
}

void TestLoginPage::closingStoresTheLanguageAndThemeChosenHere()
{
    LoginFixture fixture;
    LoginPage* page = fixture.page.get();
    page->show();
    LanguageSelector* flags = page->languageSelector();
    QCOMPARE(flags->underlinedCode(), QStringLiteral("fr"));
    QTest::mouseClick(flags->flagButton(QStringLiteral("es")), Qt::LeftButton);
    QTRY_COMPARE(fixture.container().currentLocaleProvider()->languageCode(), QStringLiteral("es"));
    QCOMPARE(flags->underlinedCode(), QStringLiteral("es"));
    // The texts of the open page change at once, and the next check shows that doing so does not
    // clear what the fields hold.
    QCOMPARE(page->loginButton()->text(), QStringLiteral("Iniciar sesión"));
    QCOMPARE(page->emailField()->text(), QStringLiteral("ana@example.org")); // kept

    // The starting look is read and not assumed, so the test holds whichever look is the default.
    const AppTheme before = fixture.container().appThemeProvider()->state();
    QTest::mouseClick(page->themeSwitcher(), Qt::LeftButton);
    const AppTheme after = fixture.container().appThemeProvider()->state();
    QCOMPARE(after, before == AppTheme::light ? AppTheme::dark : AppTheme::light);
    QCOMPARE(page->themeSwitcher()->showsLightIcon(), after == AppTheme::light);
    // Nothing is saved before the window closes.
    QCOMPARE(textAt(readJson(settingsPath(fixture.env.folders())), "localeCode"), QString());

    // No sign-in takes place here, so finding this address in the file shows that closing stores
    // the field as it stands.
    page->emailField()->setText(QStringLiteral("jamais@utilise.fr"));
    // Asks for the close as the window frame would. The page saves first and destroys the window
    // afterwards, so once `destroyed` is set the file is read without further waiting.
    fixture.env.window().requestClose();
    QTRY_VERIFY(fixture.env.window().destroyed);
    const auto saved = readJson(settingsPath(fixture.env.folders()));
    QStringList keys;
    for (const auto& item : saved.items())
        keys << QString::fromStdString(item.key());
    // Compares the whole list in order: the three keys the fixture wrote, then the size, language
    // and look added by the closing save. An unexpected key, such as one for the password, would
    // make it fail.
    QCOMPARE(keys,
        QStringList({ "api.baseUrl", "login.email", "login.codeClient", "loginPrefWidth",
            "loginPrefHeight", "localeCode", "theme" }));
    QCOMPARE(textAt(saved, "localeCode"), QStringLiteral("es"));
    QCOMPARE(textAt(saved, "theme"), appThemeName(after));
    QCOMPARE(textAt(saved, "login.email"), QStringLiteral("jamais@utilise.fr"));
    QCOMPARE(textAt(saved, "loginPrefWidth"), QStringLiteral("400.0"));
}

// The test class has Q_OBJECT inside a .cpp file, so the moc output has to be included here, after
// the class is defined.
AUMIRA_TEST(TestLoginPage)
#include "tst_login_page.moc"

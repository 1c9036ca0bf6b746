#include "await_task.h"
#include "session_lock_fixture.h"
#include "test_registry.h"

#include "data/models/app_theme.h"
#include "data/models/ordered_text_map.h"
#include "data/providers/agenda_providers.h"
#include "data/providers/app_container.h"
#include "data/providers/locale_notifier.h"
#include "data/providers/rdv_notifier.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/theme_notifier.h"
#include "data/services/detached_task.h"
#include "presentation/pages/home_page.h"
#include "presentation/pages/login_page.h"
#include "presentation/pages/session_lock_page.h"
#include "presentation/widgets/home_app_bar.h"
#include "presentation/widgets/language_selector.h"

#include <QTest>
#include <QToolButton>

#include <nlohmann/json.hpp>

namespace {
// Where the next person signs in: the login window after "Déconnexion", or the lock's panel after
// the server ended the session.
enum class SignInPage { window, lock };
// Who signs in next: bea with her own row (fr, light) or without one, the same either way after a
// click on the "en" flag, or ana herself again.
enum class NextPerson { ownRow, noRow, flagOnOwnRow, flagWithoutRow, samePerson };

// The preferences rows of `userId` on the server, as stored, each as its settings object.
std::vector<testserver::Json> preferenceRowsOf(SessionLockFixture& fixture, int userId)
{
    std::vector<testserver::Json> rows;
    for (const testserver::Json& row : fixture.server().store().list(
             "public.settings", SessionLockFixture::tenant, {}, std::nullopt)) {
        if (row.value("id_user", 0) == userId && row.value("is_deleted", 0) == 0)
            rows.push_back(
                testserver::Json::parse(row.value("text", std::string()), nullptr, false));
    }
    return rows;
}

// "localeCode/theme" of the one row of `userId`: an empty part for an absent key, "none" without
// a row.
QString storedChoices(SessionLockFixture& fixture, int userId)
{
    const std::vector<testserver::Json> rows = preferenceRowsOf(fixture, userId);
    if (rows.empty())
        return QStringLiteral("none");
    if (rows.size() > 1 || !rows.front().is_object())
        return QStringLiteral("<%1 rows>").arg(rows.size());
    const auto part = [&rows](const char* key) {
        return QString::fromStdString(rows.front().value(key, std::string()));
    };
    return part("localeCode") + QLatin1Char('/') + part("theme");
}

QString shownChoices(AppContainer& app)
{
    return app.currentLocaleProvider()->languageCode() + QLatin1Char('/')
        + appThemeName(app.appThemeProvider()->state());
}

// Ana picks Spanish in the app bar and the dark look; both go to her row.
bool leaveSpanishAndDark(SessionLockFixture& fixture)
{
    AppContainer& app = fixture.container();
    HomePage* home = fixture.home();
    if (!home || !home->appBar())
        return false;
    awaitTask(home->appBar()->chooseLanguage(QStringLiteral("es")));
    app.appThemeProvider()->setState(AppTheme::dark);
    OrderedTextMap look;
    look.insert(QStringLiteral("theme"), appThemeName(AppTheme::dark));
    awaitTask(app.appSettingsProvider()->saveSettingsLocalServer(look));
    return storedChoices(fixture, SessionLockFixture::anaId) == QStringLiteral("es/dark");
}

// The sign-in view where the next person signs in, once ana's session has ended there.
LoginPage* endAnasSession(SessionLockFixture& fixture, SignInPage page)
{
    if (page == SignInPage::window) {
        // The drawer's "Déconnexion".
        runDetached(fixture.home()->logout(), QStringLiteral("Déconnexion"));
        if (!QTest::qWaitFor([&fixture] { return fixture.login(); }, TestWaits::receiptMs))
            return nullptr;
        return fixture.login();
    }
    fixture.forgetSessions();
    fixture.container().agenda()->rdvNotifierProvider()->invalidate();
    return fixture.awaitLock() ? fixture.lock()->loginView() : nullptr;
}
} // namespace

Q_DECLARE_METATYPE(SignInPage)
Q_DECLARE_METATYPE(NextPerson)

// Several people share one desk. A sign-in stores the language and the look in the preferences row
// of the person signing in only when that person changed them on the sign-in view; otherwise the
// person gets their own row's, or the defaults without a row, and no row is made for them. The
// row of the person before is never touched by another's sign-in.
class TestSignInPreferences : public QObject
{
    Q_OBJECT

private slots:
    void nextPersonGetsOnlyTheirOwnChoices_data()
    {
        QTest::addColumn<SignInPage>("page");
        QTest::addColumn<NextPerson>("next");
        // "localeCode/theme" of the next person's row, then of what the window shows.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        struct NextCase
        {
            const char* name;
            NextPerson next;
            const char* stored;
            const char* shown;
        };
        const NextCase cases[] = { { "own row", NextPerson::ownRow, "fr/light", "fr/light" },
            { "no row", NextPerson::noRow, "none", "fr/dark" },
            { "flag on own row", NextPerson::flagOnOwnRow, "en/light", "en/light" },
            { "flag without row", NextPerson::flagWithoutRow, "en/", "en/dark" },
            { "the same person", NextPerson::samePerson, "es/dark", "es/dark" } };
        const std::pair<SignInPage, const char*> pages[]
            = { { SignInPage::window, "window" }, { SignInPage::lock, "lock" } };
        for (const auto& [page, where] : pages) {
            for (const NextCase& one : cases) {
                QTest::addRow("%s: %s", where, one.name)
                    << page << one.next << QString::fromLatin1(one.stored)
                    << QString::fromLatin1(one.shown);
            }
        }
    }

    void nextPersonGetsOnlyTheirOwnChoices()
    {
        QFETCH(SignInPage, page);
        QFETCH(NextPerson, next);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        SessionLockFixture fixture;
        AppContainer& app = fixture.container();
        QVERIFY(fixture.home());
        const bool withRow = next == NextPerson::ownRow || next == NextPerson::flagOnOwnRow;
        if (withRow) {
            // As every row the program writes, it holds the server's address.
            const testserver::Json beasRowText { { "api.baseUrl", fixture.server().baseUrl() },
                { "localeCode", "fr" }, { "theme", "light" } };
            fixture.server().store().insert("public.settings",
                { { "id", 80 }, { "id_client", SessionLockFixture::tenant },
                    { "id_user", SessionLockFixture::beaId }, { "resource", "properties" },
                    { "is_deleted", 0 }, { "text", beasRowText.dump() } });
        }
        QVERIFY(leaveSpanishAndDark(fixture));

        LoginPage* view = endAnasSession(fixture, page);
        QVERIFY(view);
        QCOMPARE(shownChoices(app), QStringLiteral("es/dark"));
        if (next == NextPerson::flagOnOwnRow || next == NextPerson::flagWithoutRow) {
            QTest::mouseClick(
                view->languageSelector()->flagButton(QStringLiteral("en")), Qt::LeftButton);
            QTRY_COMPARE(app.currentLocaleProvider()->languageCode(), QStringLiteral("en"));
        }
        const bool same = next == NextPerson::samePerson;
        QVERIFY(fixture.signIn(view,
            QString::fromLatin1(
                same ? SessionLockFixture::anaEmail : SessionLockFixture::beaEmail)));
        QTRY_VERIFY(!app.appSettingsProvider()->isWriting());

        const int nextId = same ? SessionLockFixture::anaId : SessionLockFixture::beaId;
        QCOMPARE(storedChoices(fixture, nextId), stored);
        QCOMPARE(storedChoices(fixture, SessionLockFixture::anaId), QStringLiteral("es/dark"));
        QCOMPARE(shownChoices(app), shown);
    }

    // Ana's change is on its way when the server ends her session; its refusal comes back once
    // someone has signed in at the lock. Ana finds it stored; bea's sign-in stores it nowhere.
    void aChangeRefusedAfterTheReturnGoesOnlyToItsPerson_data()
    {
        QTest::addColumn<bool>("same");
        QTest::addColumn<QString>("anasRow");
        QTest::newRow("ana again") << true << QStringLiteral("fr/dark");
        QTest::newRow("bea") << false << QStringLiteral("fr/light");
    }

    void aChangeRefusedAfterTheReturnGoesOnlyToItsPerson()
    {
        QFETCH(bool, same);
        QFETCH(QString, anasRow);
        SessionLockFixture fixture;
        AppContainer& app = fixture.container();
        QVERIFY(fixture.home());
        OrderedTextMap look;
        look.insert(QStringLiteral("localeCode"), QStringLiteral("fr"));
        look.insert(QStringLiteral("theme"), appThemeName(AppTheme::light));
        awaitTask(app.appSettingsProvider()->saveSettingsLocalServer(look));
        QCOMPARE(storedChoices(fixture, SessionLockFixture::anaId), QStringLiteral("fr/light"));

        fixture.server().holdNext("/object/save");
        look.insert(QStringLiteral("theme"), appThemeName(AppTheme::dark));
        runDetached(app.appSettingsProvider()->saveSettingsLocalServer(look),
            QStringLiteral("Préférence en route"));
        QTRY_VERIFY(app.appSettingsProvider()->isWriting());
        LoginPage* view = endAnasSession(fixture, SignInPage::lock);
        QVERIFY(view);
        QVERIFY(fixture.signIn(view,
            QString::fromLatin1(
                same ? SessionLockFixture::anaEmail : SessionLockFixture::beaEmail)));
        fixture.server().releaseHeld("/object/save");
        QTRY_VERIFY_WITH_TIMEOUT(!app.appSettingsProvider()->isWriting(), TestWaits::receiptMs);

        QTRY_COMPARE_WITH_TIMEOUT(
            storedChoices(fixture, SessionLockFixture::anaId), anasRow, TestWaits::receiptMs);
        // Bea's sign-in may give her a row of her own (the window's size), without ana's look.
        if (!same)
            QVERIFY(!storedChoices(fixture, SessionLockFixture::beaId)
                         .contains(QStringLiteral("dark")));
    }
};

AUMIRA_TEST(TestSignInPreferences)

#include "tst_sign_in_preferences.moc"

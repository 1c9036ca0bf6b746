#include "fake_window_manager.h"
#include "session_lock_fixture.h"
#include "test_registry.h"

#include "data/models/contact.h"
#include "data/models/response.h"
#include "data/providers/agenda_providers.h"
#include "data/providers/app_container.h"
#include "data/providers/failure_reporter.h"
#include "data/providers/locale_notifier.h"
#include "data/providers/rdv_notifier.h"
#include "data/providers/record_providers.h"
#include "data/providers/reference_data_notifier.h"
#include "data/providers/session_lock.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/tab_notifier.h"
#include "data/providers/theme_notifier.h"
#include "data/providers/unsaved_work.h"
#include "data/providers/unsaved_work_list.h"
#include "data/providers/work_entry.h"
#include "data/services/api_service.h"
#include "data/services/detached_task.h"
#include "data/services/request_failure.h"
#include "presentation/pages/home_page.h"
#include "presentation/pages/login_page.h"
#include "presentation/pages/session_lock_page.h"
#include "presentation/widgets/home_app_bar.h"
#include "presentation/widgets/home_drawer.h"
#include "presentation/widgets/message_area.h"
#include "presentation/widgets/snack_bar.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <nlohmann/json.hpp>

namespace {
using SessionJson = testserver::Json;

// The server forgets the session, as after its restart; the agenda's reload meets the refusal.
void endTheSessionOnTheServer(SessionLockFixture& fixture)
{
    fixture.forgetSessions();
    fixture.container().agenda()->rdvNotifierProvider()->invalidate();
}

AppTab changedContactTab()
{
    auto contact = std::make_shared<Contact>();
    contact->id = SessionLockFixture::contactId;
    contact->idClient = SessionLockFixture::tenant;
    contact->firstname = QStringLiteral("Sophie");
    contact->lastname = QStringLiteral("Bernard");
    AppTab tab;
    tab.id = QStringLiteral("client_40");
    tab.title = QStringLiteral("Sophie");
    tab.type = TabType::client;
    tab.entity = contact;
    tab.generalDirty = true;
    return tab;
}

// The user's preferences row on the server, with the server's address as every stored row has it.
void storePreferences(SessionLockFixture& fixture, int id, int userId, SessionJson preferences)
{
    preferences["api.baseUrl"] = fixture.server().baseUrl();
    fixture.server().store().insert("public.settings",
        { { "id", id }, { "id_client", SessionLockFixture::tenant }, { "id_user", userId },
            { "resource", "properties" }, { "is_deleted", 0 }, { "text", preferences.dump() } });
}

QString preferencesOf(SessionLockFixture& fixture, int userId)
{
    for (const SessionJson& row :
        fixture.server().store().list("public.settings", std::nullopt, {}, std::nullopt)) {
        if (row.value("id_user", 0) == userId)
            return QString::fromStdString(row.value("text", std::string()));
    }
    return {};
}

// An editor of the main view holding typed work.
void typedWork(SessionLockFixture& fixture, QObject& owner)
{
    auto* entry = new WorkEntry(
        fixture.container().unsavedWork(), EditorKind::recordCard,
        [] { return QStringLiteral("la fiche « Sophie Bernard »"); }, &owner);
    entry->setUnsaved(true);
}

// "Déconnexion" in the drawer.
void chooseSignOut(HomePage& home)
{
    home.openDrawer();
    QVERIFY(home.drawer());
    emit home.drawer()->logoutChosen();
}

SnackBar* barOf(SessionLockFixture& fixture)
{
    MessageArea* area = fixture.app().findChild<MessageArea*>();
    return area ? area->snackBar() : nullptr;
}

// A refused save of the session, as an editor reports it: listed, and offered ("ROUVRIR") once
// the same user is back.
void refuseASave(SessionLockFixture& fixture, int* reopened)
{
    fixture.container().failureReporter()->report(
        RequestFailure::fromText(QStringLiteral("Session expirée (401)")),
        QStringLiteral("Erreur à la sauvegarde !"), QStringLiteral("la fenêtre « Secret »"),
        [reopened] { ++*reopened; });
}
} // namespace

// What one person leaves when the session ends stays theirs: every way out lists it first, the
// same person finds it again, and whoever signs in next sees nothing of it and writes nothing
// under it.
class TestSessionEnd : public QObject
{
    Q_OBJECT

private slots:
    // A read sent under the token of a session that the lock ended, refused after the same user
    // signed in again, is no refusal of the new session.
    void aLateRefusalOfAReadLeavesTheNewSessionOpen()
    {
        using namespace std::chrono_literals;
        SessionLockFixture fixture;
        AppContainer& app = fixture.container();
        fixture.server().delayNext("/objects", 6s);
        std::optional<RequestFailure> met;
        bool done = false;
        runDetached(
            [](AppContainer* container, std::optional<RequestFailure>* failure,
                bool* finished) -> QCoro::Task<> {
                try {
                    co_await container->apiServiceProvider()->getListObject<Contact>(
                        QStringLiteral("person.contact"), QStringLiteral("id > 0"),
                        &Contact::fromJson);
                } catch (const std::exception& error) {
                    *failure = RequestFailure::fromException(error);
                    container->failureReporter()->report(**failure, QStringLiteral("Erreur :"));
                }
                *finished = true;
            }(&app, &met, &done),
            QStringLiteral("Lecture tardive"));
        QTRY_VERIFY(fixture.server().callCount("/objects") > 0);
        endTheSessionOnTheServer(fixture);
        QVERIFY(fixture.awaitLock());
        QVERIFY(fixture.signIn(
            fixture.lock()->loginView(), QString::fromLatin1(SessionLockFixture::anaEmail)));
        QTRY_VERIFY(done);
        QVERIFY(met);
        QCOMPARE(met->kind(), RequestFailure::Kind::endedSession);
        // Passed on as text, as screens pass their failures, it is still known: nothing is shown.
        QCOMPARE(
            RequestFailure::fromText(met->logText()).kind(), RequestFailure::Kind::endedSession);
        app.failureReporter()->report(
            RequestFailure::fromText(met->logText()), QStringLiteral("Erreur :"));
        QVERIFY(fixture.env().toasts().messages(ToasterColor::red).isEmpty());
        QVERIFY(!app.sessionLock()->isLocked());
        QVERIFY(app.authTokenProvider()->state());
    }

    // After the server's restart, another person signs in at the lock's panel: a working window
    // with the reference data read under the new token, and each person's preferences row as it
    // was.
    void anotherPersonAtTheLockGetsAFreshWorkingSession()
    {
        SessionLockFixture fixture;
        AppContainer& app = fixture.container();
        storePreferences(fixture, 91, SessionLockFixture::beaId,
            { { "localeCode", "es" }, { "theme", "dark" }, { "agenda.mode", "week" } });
        const QString anaBefore = preferencesOf(fixture, SessionLockFixture::anaId);
        app.tabProvider()->addTab(changedContactTab());
        endTheSessionOnTheServer(fixture);
        QVERIFY(fixture.awaitLock());
        fixture.env().dialogs().queueConfirmation(true);
        QVERIFY(fixture.signIn(
            fixture.lock()->loginView(), QString::fromLatin1(SessionLockFixture::beaEmail)));
        QTRY_VERIFY(app.records()->referenceDataNotifierProvider()->state().bundle.has_value());
        QCOMPARE(app.tabProvider()->state().indexOf(QStringLiteral("client_40")), -1);
        QCOMPARE(app.currentLocaleProvider()->languageCode(), QStringLiteral("es"));
        QCOMPARE(app.appThemeProvider()->state(), AppTheme::dark);
        QTRY_VERIFY(!app.appSettingsProvider()->isWriting());
        const QString bea = preferencesOf(fixture, SessionLockFixture::beaId);
        QVERIFY2(bea.contains(QStringLiteral("\"localeCode\":\"es\""))
                && bea.contains(QStringLiteral("\"theme\":\"dark\"")),
            qPrintable(bea));
        QCOMPARE(preferencesOf(fixture, SessionLockFixture::anaId), anaBefore);
    }

    void everyWayOutListsTheWorkFirst_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("giveUp");
        for (const char* way : { "Déconnexion", "⏻", "closing the window" }) {
            QTest::addRow("%s, Annuler", way) << QString::fromUtf8(way) << false;
            QTest::addRow("%s, confirmed", way) << QString::fromUtf8(way) << true;
        }
    }

    // The drawer's "Déconnexion", "⏻" and the window's close request name the unsaved work and
    // ask; Annuler keeps everything as it was.
    void everyWayOutListsTheWorkFirst()
    {
        QFETCH(QString, way);
        QFETCH(bool, giveUp);
        SessionLockFixture fixture;
        AppContainer& app = fixture.container();
        // The window's close is intercepted, as start-up sets it.
        fixture.env().window().setPreventClose(true);
        QPointer<HomePage> home = fixture.home();
        typedWork(fixture, *home);
        fixture.env().dialogs().queueConfirmation(giveUp);
        if (way == QStringLiteral("Déconnexion"))
            chooseSignOut(*home);
        else if (way == QStringLiteral("⏻"))
            home->appBar()->quitButton()->click();
        else
            fixture.env().window().requestClose();
        QTRY_COMPARE(fixture.env().dialogs().confirmations().size(), 1);
        const QString asked = fixture.env().dialogs().confirmations().first().message;
        QVERIFY2(asked.contains(QStringLiteral("Sophie")), qPrintable(asked));
        if (!giveUp) {
            QTest::qWait(0);
            QVERIFY(fixture.home());
            QVERIFY(!fixture.env().window().destroyed);
            QCOMPARE(app.unsavedWork()->unsavedNames(),
                QStringList { QStringLiteral("la fiche « Sophie Bernard »") });
            return;
        }
        if (way == QStringLiteral("Déconnexion"))
            QTRY_VERIFY(fixture.login());
        else
            QTRY_VERIFY(fixture.env().window().destroyed);
    }

    // Refused work waits behind the lock (its bar hidden with the window), comes back to the
    // same person, and goes, after the listing, with the drawer's sign-out: the next person
    // neither sees it nor can reopen it.
    void refusedWorkBelongsToItsSession()
    {
        SessionLockFixture fixture;
        AppContainer& app = fixture.container();
        int reopened = 0;
        refuseASave(fixture, &reopened);
        QVERIFY(fixture.awaitLock());
        QVERIFY(!barOf(fixture)->isVisible());
        QVERIFY(fixture.signIn(
            fixture.lock()->loginView(), QString::fromLatin1(SessionLockFixture::anaEmail)));
        QTRY_VERIFY(barOf(fixture)->isVisible());
        QVERIFY(barOf(fixture)->message().contains(QStringLiteral("Secret")));

        // Locked again: the bar waits hidden, and comes back with the same person.
        endTheSessionOnTheServer(fixture);
        QVERIFY(fixture.awaitLock());
        QVERIFY(!barOf(fixture)->isVisible());
        QVERIFY(fixture.signIn(
            fixture.lock()->loginView(), QString::fromLatin1(SessionLockFixture::anaEmail)));
        QTRY_VERIFY(barOf(fixture)->isVisible());

        fixture.env().dialogs().queueConfirmation(true);
        chooseSignOut(*fixture.home());
        QTRY_VERIFY(fixture.login());
        QVERIFY(fixture.env().dialogs().confirmations().last().message.contains(
            QStringLiteral("Secret")));
        QVERIFY(!barOf(fixture)->isVisible());
        QVERIFY(app.failureReporter()->unsavedWork().isEmpty());
        QVERIFY(fixture.signIn(fixture.login(), QString::fromLatin1(SessionLockFixture::beaEmail)));
        QTest::qWait(0);
        QVERIFY(!barOf(fixture)->isVisible());
        QVERIFY(UnsavedWork::ofSession(app).isEmpty());
        QCOMPARE(reopened, 0);
    }
};

AUMIRA_TEST(TestSessionEnd)
#include "tst_session_end.moc"

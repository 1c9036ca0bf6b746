/*
 * Checks how a session is prolonged, locked or ended, and what is saved on the way. Apart from the
 * count-down test, which drives a bare dialog by hand, the tests use a signed-in main window with
 * a test server, recorded toasts and scripted answers. They trigger a warning, a refusal, a logout
 * or a quit, then follow the effects through the token, the session lock, the dialogs and the
 * saved settings. Delays, failures and answers are set up before the action that meets them.
 */
#include "await_task.h"
#include "main_window_fixture.h"
#include "signed_in_client.h"
#include "test_registry.h"

#include "data/providers/agenda_providers.h"
#include "data/providers/app_container.h"
#include "data/providers/auth_notifier.h"
#include "data/providers/failure_reporter.h"
#include "data/providers/right_sidebar_collapsed.h"
#include "data/providers/selected_professional_id_notifier.h"
#include "data/providers/session_lock.h"
#include "data/providers/session_notifier.h"
#include "data/providers/sidebar_providers.h"
#include "data/providers/unsaved_work.h"
#include "data/providers/view_mode.h"
#include "data/services/request_failure.h"
#include "presentation/widgets/home_app_bar.h"
#include "presentation/widgets/home_drawer.h"
#include "presentation/widgets/session_timer_dialog.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <chrono>

using namespace std::chrono_literals;

// The session dialog's count-down, the logout's saved keys and the closing question.
class TestSessionAndQuit : public QObject
{
    Q_OBJECT

private slots:
    void countdownExpiresAtTheFirstTickAfterZero();
    void sessionDialogExtends_data();
    void sessionDialogExtends();
    void shortClockExpiryLocksTheWindow();
    void refusedTokenLocksTheWindowAndListsTheRefusedWork_data();
    void refusedTokenLocksTheWindowAndListsTheRefusedWork();
    void logoutSavesItsSevenKeysBeforeTheTokenGoes();
    void cancelledQuitKeepsTheWindowAndTheSavedSize();
    void deadServerDoesNotKeepTheQuestionAway();
};

// Walks the count from 300 seconds down to zero and one tick beyond, as the expiry belongs to the
// tick after "0:00" and not to the one that reaches it.
void TestSessionAndQuit::countdownExpiresAtTheFirstTickAfterZero()
{
    int extended = 0;
    int expired = 0;
    // A clock that never ticks by itself: the test is the clock.
    SessionTimerDialog dialog([&] { ++extended; }, [&] { ++expired; }, nullptr, 24h);
    QCOMPARE(dialog.remainingText(), QStringLiteral("5:00"));
    dialog.tick();
    QCOMPARE(dialog.remainingText(), QStringLiteral("4:59"));
    // Together with the tick above this makes 291 ticks, and 300 - 291 leaves 9 seconds: "0:09".
    for (int second = 2; second <= 291; ++second)
        dialog.tick();
    QCOMPARE(dialog.remainingText(), QStringLiteral("0:09"));
    for (int second = 292; second <= 300; ++second)
        dialog.tick();
    QCOMPARE(dialog.remainingText(), QStringLiteral("0:00"));
    // After 300 ticks the display is at zero, but the session has not expired and the dialog still
    // counts.
    QCOMPARE(expired, 0);
    QVERIFY(dialog.isCounting());

    dialog.tick(); // second 301
    QCOMPARE(expired, 1);
    QVERIFY(!dialog.isCounting());
    // The extra tick ends the count without taking it below zero.
    QCOMPARE(dialog.remainingSeconds(), 0);

    // The button calls its callback even after the expiry.
    QTest::mouseClick(dialog.extendButton(), Qt::LeftButton);
    QCOMPARE(extended, 1);
    // Escape does not close it.
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
}

// Qt Test calls this before the test of the same name and runs that test once for each row.
void TestSessionAndQuit::sessionDialogExtends_data()
{
    QTest::addColumn<bool>("serverRenews");
    QTest::newRow("renewed: closes, session active again") << true;
    QTest::newRow("refused: keeps counting") << false;
}

void TestSessionAndQuit::sessionDialogExtends()
{
    QFETCH(bool, serverRenews);
    MainWindowFixture fixture;
    HomePage& page = fixture.page();
    // Set before the warning brings up the dialog. At 20 ms a tick the 301 ticks last about six
    // seconds: the count visibly moves, yet does not run out before the click.
    page.setSessionDialogTick(20ms);
    SessionNotifier* session = fixture.container().sessionProvider();
    session->triggerWarning();
    // A QPointer becomes null when the dialog is deleted, so the later waits for !dialog check
    // that it is really gone and not just hidden.
    QPointer<SessionTimerDialog> dialog = page.sessionDialog();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    QVERIFY(dialog->isModal());
    // At least one tick has passed, so the click comes while the dialog is counting.
    QTRY_VERIFY(dialog->remainingSeconds() < SessionTimerDialog::startSeconds);

    // Prepared before the click, so that the renewal it sends is the call that gets the 401.
    if (!serverRenews)
        fixture.server().failNext("/auth/refresh", 401);
    QTest::mouseClick(dialog->extendButton(), Qt::LeftButton);
    QTRY_COMPARE(fixture.server().callCount("/auth/refresh"), 1);
    if (serverRenews) {
        QTRY_VERIFY(!dialog);
        QCOMPARE(session->state(), SessionState::SessionActive);
        // The renewal leaves a token in place, so the user remains signed in.
        QVERIFY(fixture.container().authTokenProvider()->state().has_value());
    } else {
        // The refused renewal locks the window: nothing is left to count down.
        QTRY_VERIFY(!fixture.container().authTokenProvider()->state().has_value());
        QVERIFY(fixture.container().sessionLock()->isLocked());
        QTRY_VERIFY(!dialog);
    }
}

void TestSessionAndQuit::shortClockExpiryLocksTheWindow()
{
    MainWindowFixture fixture;
    // At 1 ms a tick the whole count takes about a third of a second, well within the wait below.
    fixture.page().setSessionDialogTick(1ms);
    fixture.container().sessionProvider()->triggerWarning();
    QPointer<SessionTimerDialog> dialog = fixture.page().sessionDialog();
    QVERIFY(dialog);
    // Nobody touches the dialog: running out is enough to clear the token and lock the window.
    QTRY_VERIFY(!fixture.container().authTokenProvider()->state().has_value());
    QVERIFY(fixture.container().sessionLock()->isLocked());
    QTRY_VERIFY(!dialog);
}

// A token the server refused locks the window, also when the inactivity warning was already
// counting (it closes): no red notice, and the work that the refused calls could not save is
// listed once each, for the lock to name before it is given up.
void TestSessionAndQuit::refusedTokenLocksTheWindowAndListsTheRefusedWork_data()
{
    QTest::addColumn<bool>("warnedFirst");
    QTest::newRow("refused at once") << false;
    QTest::newRow("refused while the inactivity warning counts") << true;
}

void TestSessionAndQuit::refusedTokenLocksTheWindowAndListsTheRefusedWork()
{
    QFETCH(bool, warnedFirst);
    MainWindowFixture fixture;
    SessionNotifier* session = fixture.container().sessionProvider();
    // Stays null in the row without a warning, where the check that the dialog has closed then
    // holds from the start.
    QPointer<SessionTimerDialog> dialog;
    if (warnedFirst) {
        session->triggerWarning();
        // The assignment is part of the polled condition: the dialog is fetched again until there
        // is one. The extra parentheses mark the assignment as intended.
        QTRY_VERIFY((dialog = fixture.page().sessionDialog()));
    }
    const RequestFailure refused
        = RequestFailure::fromText(QStringLiteral("Exception: Session expirée (401)"));
    FailureReporter* failures = fixture.container().failureReporter();
    // This work is reported without a way to reopen it, so it is listed but not offered again
    // after the sign-in.
    failures->report(refused, QStringLiteral("Erreur à la sauvegarde !"),
        QStringLiteral("la fiche « Dupont Jean »"));
    int reopened = 0;
    const auto reopen = [&reopened] { ++reopened; };
    // The same note is reported twice, as when two saves of it fail, and must still give one line
    // in the list and one offer to reopen.
    failures->report(refused, QStringLiteral("Erreur"), QStringLiteral("une note"), reopen);
    failures->report(refused, QStringLiteral("Erreur"), QStringLiteral("une note"), reopen);
    // Reporting the refusal is enough: lock and token are checked with no wait in between.
    QVERIFY(fixture.container().sessionLock()->isLocked());
    QVERIFY(!fixture.container().authTokenProvider()->state().has_value());
    QTRY_VERIFY(!dialog);
    QVERIFY(!fixture.page().sessionDialog());
    QVERIFY(fixture.env().toasts().toasts().isEmpty());
    QCOMPARE(UnsavedWork::text(UnsavedWork::ofSession(fixture.container())),
        QStringLiteral("Non enregistré :\n• la fiche «\u00A0Dupont Jean\u00A0»\n• une note"));
    // A pointer press does not bring the session back.
    session->resetTimer();
    // The refused state differs from the warning, which a pointer press does end: only a new
    // sign-in leads out of it.
    QCOMPARE(session->state(), SessionState::SessionRefused);

    // The same user back: the refused note is offered again, once, and still listed until saved.
    SignedInClient::signInAgain(fixture.container(), fixture.server());
    QVERIFY(!fixture.container().sessionLock()->isLocked());
    const QList<ToastRecorder::Toast>& toasts = fixture.env().toasts().toasts();
    // Two works are listed but one toast appears, since only the note came with a callback to
    // reopen it.
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(toasts.first().message, QStringLiteral("Non enregistré : une note"));
    QVERIFY(toasts.first().action && toasts.first().action->label == QStringLiteral("ROUVRIR"));
    // Runs the action directly, as pressing the toast's button would.
    toasts.first().action->run();
    QCOMPARE(reopened, 1);
    // Reopening is not saving, so both works are still listed.
    QCOMPARE(UnsavedWork::ofSession(fixture.container()).size(), 2);
    // A later save of the same work takes it off the list.
    failures->resolved(QStringLiteral("une note"));
    // Work is matched by the name it was reported under: the note leaves the list and the other
    // entry stays, with its spaces as reported.
    QCOMPARE(UnsavedWork::ofSession(fixture.container()),
        QStringList { QStringLiteral("la fiche « Dupont Jean »") });
}

void TestSessionAndQuit::logoutSavesItsSevenKeysBeforeTheTokenGoes()
{
    MainWindowFixture fixture;
    // A size other than the usual 1200 by 900, so that the saved numbers can only come from the
    // window as it is at logout.
    fixture.env().window().currentSize = QSize(1300, 950);
    RightSidebarCollapsed* collapsed
        = fixture.container().sidebars()->rightSidebarCollapsedProvider();
    // The sidebar has to start collapsed, or its opening at the end of the logoff would change
    // nothing.
    QVERIFY(collapsed->state());
    // The token is still held whenever the server receives a save.
    int savesBeforeLogoff = -1;
    QString searchViewOpenAtLogoff;
    // The snapshot is taken inside the change signal, because the logoff goes on to change the
    // sidebar's setting and a look afterwards would come too late.
    QObject::connect(fixture.container().authTokenProvider(), &NotifierBase::changed, [&] {
        if (!fixture.container().authTokenProvider()->state() && savesBeforeLogoff < 0) {
            savesBeforeLogoff = fixture.server().callCount("/object/save");
            searchViewOpenAtLogoff = fixture.savedSetting("searchViewOpen");
        }
    });

    fixture.page().openDrawer();
    QTest::mouseClick(
        fixture.page().drawer()->entryButton(QStringLiteral("Déconnexion")), Qt::LeftButton);
    QTRY_VERIFY(!fixture.container().authTokenProvider()->state().has_value());
    // One save had reached the server when the token went, so the keys travel together in a single
    // call.
    QCOMPARE(savesBeforeLogoff, 1);
    QCOMPARE(fixture.savedSetting("mainPrefWidth"), QStringLiteral("1300.0"));
    QCOMPARE(fixture.savedSetting("mainPrefHeight"), QStringLiteral("950.0"));
    QCOMPARE(fixture.savedSetting("localeCode"), QStringLiteral("fr"));
    QCOMPARE(fixture.savedSetting("theme"), QStringLiteral("light"));
    AgendaProviders* agenda = fixture.container().agenda();
    QCOMPARE(fixture.savedSetting("professionalId"),
        QString::number(agenda->selectedProfessionalIdProvider()->state()));
    // Collapsed when the logoff began, the sidebar was saved as not open.
    QCOMPARE(searchViewOpenAtLogoff, QStringLiteral("false"));
    QCOMPARE(fixture.savedSetting("agenda.mode"), agenda->viewModeProvider()->state());
    // Two empty texts would also pass the comparison above; this rules that out.
    QVERIFY(!agenda->viewModeProvider()->state().isEmpty());
    // The logoff then opens the sidebar and sets it 300 wide; the reopened sidebar's setting
    // reaches the server too, under the session's token that the server access still holds.
    QVERIFY(!collapsed->state());
    QCOMPARE(fixture.container().sidebars()->rightSidebarWidthProvider()->state(), 300.0);
    // This value is saved after the logoff has opened the sidebar, so the test has to wait for it
    // to replace the "false" seen earlier.
    QTRY_COMPARE(fixture.savedSetting("searchViewOpen"), QStringLiteral("true"));
}

void TestSessionAndQuit::cancelledQuitKeepsTheWindowAndTheSavedSize()
{
    MainWindowFixture fixture;
    FakeWindowManager& window = fixture.env().window();
    window.preventClose = true;
    ScriptedDialogPresenter& dialogs = fixture.env().dialogs();
    // Queued before the click, so that the question is answered "no" as soon as it is asked.
    dialogs.queueConfirmation(false);
    QTest::mouseClick(fixture.page().appBar()->quitButton(), Qt::LeftButton);
    QTRY_COMPARE(dialogs.confirmations().size(), 1);
    const ConfirmationRequest& asked = dialogs.confirmations().at(0);
    QCOMPARE(asked.title, QStringLiteral("Quitter l'application"));
    QCOMPARE(asked.message,
        QStringLiteral("Êtes-vous sûr de vouloir fermer l'Aumira ? Toutes les sessions actives "
                       "seront fermées."));
    QCOMPARE(asked.confirmLabel, QStringLiteral("Quitter"));
    QCOMPARE(asked.confirmColor, QColor(0xF4, 0x43, 0x36));
    // Leaves time for a wrong close to happen before checking that none did.
    QTest::qWait(20);
    QVERIFY(!window.destroyed);
    QVERIFY(fixture.page().isVisible());
    // The size was saved to the file and the server before the question.
    QCOMPARE(fixture.savedSetting("mainPrefWidth"), QStringLiteral("1200.0"));
    QCOMPARE(fixture.savedSetting("mainPrefHeight"), QStringLiteral("900.0"));

    // The drawer's entry asks the same question; "Quitter" ends the program.
    dialogs.queueConfirmation(true);
    fixture.page().openDrawer();
    QTest::mouseClick(fixture.page().drawer()->entryButton(QStringLiteral("Quitter le logiciel")),
        Qt::LeftButton);
    QTRY_VERIFY(window.destroyed);
    // Each way of quitting asks its own question, so the count is two.
    QCOMPARE(dialogs.confirmations().size(), 2);
}

void TestSessionAndQuit::deadServerDoesNotKeepTheQuestionAway()
{
    MainWindowFixture fixture;
    // Limits how long the save may hold up the closing; the default could outlast the wait below.
    fixture.page().setClosingSaveLimit(200ms);
    // Thirty seconds is far beyond both the 200 ms limit and the five seconds QTRY_VERIFY waits,
    // so the test can pass only if the closing goes on without the server's answer.
    fixture.server().delayNext("/object/save", 30s);
    ScriptedDialogPresenter& dialogs = fixture.env().dialogs();
    dialogs.queueConfirmation(true);
    fixture.env().window().requestClose();
    QTRY_VERIFY(fixture.env().window().destroyed);
    // The save that was given up does not lead to a second question.
    QCOMPARE(dialogs.confirmations().size(), 1);
}

// The class is declared with Q_OBJECT in a .cpp file, so the code moc generates for it has to be
// included after it, or the program would not link.
AUMIRA_TEST(TestSessionAndQuit)
#include "tst_session_and_quit.moc"

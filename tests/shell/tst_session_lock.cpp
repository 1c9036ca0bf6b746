/*
 * Drives the application against a test server through the locking of its window: the session is
 * refused, the sign-in panel takes over, and someone signs in, signs out or quits. Each test
 * builds its own SessionLockFixture, prepares work or settings, brings the refusal through
 * meetRefusal, lockBy or an editor's save, and waits with awaitLock before it touches the panel.
 * Order matters: work is opened and filled in before forgetSessions, because requests under the
 * old token are refused from then on. Answers to confirmation dialogs are queued before the action
 * that asks for them.
 */
#include "await_task.h"
#include "data/models/contact.h"
#include "data/providers/agenda_providers.h"
#include "data/providers/app_container.h"
#include "data/providers/auth_notifier.h"
#include "data/providers/locale_notifier.h"
#include "data/providers/month_agenda_notifier.h"
#include "data/providers/rdv_notifier.h"
#include "data/providers/right_sidebar_collapsed.h"
#include "data/providers/session_lock.h"
#include "data/providers/session_notifier.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/sidebar_providers.h"
#include "data/providers/tab_notifier.h"
#include "data/providers/view_mode.h"
#include "data/services/detached_task.h"
#include "presentation/kit/edit_field.h"
#include "presentation/pages/admin/admin_roles_tab.h"
#include "presentation/pages/admin/admin_users_view.h"
#include "presentation/pages/admin/role_editor_dialog.h"
#include "presentation/pages/home_page.h"
#include "presentation/pages/login_page.h"
#include "presentation/pages/session_lock_page.h"
#include "presentation/widgets/admin_frame/admin_editor_dialog.h"
#include "presentation/widgets/agenda/agenda_day_view.h"
#include "presentation/widgets/agenda/day_column.h"
#include "presentation/widgets/agenda/rdv_creation_dialog/client_chooser.h"
#include "presentation/widgets/agenda/rdv_creation_dialog/rdv_creation_dialog.h"
#include "presentation/widgets/agenda/rendez_vous_grid.h"
#include "presentation/widgets/language_selector.h"
#include "presentation/widgets/message_area.h"
#include "presentation/widgets/session_timer_dialog.h"
#include "presentation/widgets/toast_bar.h"
#include "session_lock_fixture.h"
#include "test_registry.h"
#include "utils/helper.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace {
// How the refusal is met: each is one road to the same lock.
enum class Refusal { agendaReload, inactivity, renewal };
// The work left when the lock comes: a record card changed and an editor open, or an
// administration editor whose save met the refusal.
enum class LockedWork { recordCard, administrationEditor };

// Only sets the refusal going; the lock itself arrives later, so callers follow up with
// fixture.awaitLock(). The QTRY_VERIFY checks leave this function when they fail, not the test
// that called it, which is one more reason for that second check.
void meetRefusal(SessionLockFixture& fixture, Refusal refusal)
{
    AppContainer& app = fixture.container();
    // Comes before every road, so that whichever request goes out next already carries a token the
    // server no longer knows.
    fixture.forgetSessions();
    switch (refusal) {
    case Refusal::agendaReload:
        // "↻" in the agenda.
        app.agenda()->rdvNotifierProvider()->invalidate();
        break;
    case Refusal::inactivity: {
        app.sessionProvider()->triggerWarning();
        QTRY_VERIFY(fixture.home() && fixture.home()->sessionDialog());
        SessionTimerDialog* dialog = fixture.home()->sessionDialog();
        // Ticks the countdown by hand instead of waiting real seconds. Counting from 0 up to and
        // including startSeconds gives one tick more than that number: for a start of 3, four
        // ticks.
        for (int second = 0; second <= SessionTimerDialog::startSeconds && dialog; ++second)
            dialog->tick();
        break;
    }
    // The same warning dialog as for inactivity, but here the user asks for more time, and it is
    // that request which the server refuses.
    case Refusal::renewal: {
        app.sessionProvider()->triggerWarning();
        QTRY_VERIFY(fixture.home() && fixture.home()->sessionDialog());
        QTest::mouseClick(fixture.home()->sessionDialog()->extendButton(), Qt::LeftButton);
        break;
    }
    }
}

// An editor left open over the main view, with text typed in it.
QDialog* openEditor(QWidget* over, const QString& typed)
{
    // The dialog is a child of the widget it stands over, so it is destroyed with it. Tests
    // therefore hold it in a QPointer, which turns null by itself.
    auto* editor = new QDialog(over);
    auto* field = new QLineEdit(editor);
    // The name lets a test find the field again after the return and compare its text.
    field->setObjectName(QStringLiteral("typed"));
    (new QVBoxLayout(editor))->addWidget(field);
    // open() shows the dialog as modal and returns at once, where exec() would block the test
    // here.
    editor->open();
    field->setFocus();
    field->insert(typed);
    return editor;
}

// An administration editor of the main view ("Nouveau Rôle"), with text typed in its name.
QDialog* openRoleEditor(SessionLockFixture& fixture, const QString& typed)
{
    // Takes the user's own way to the editor: the administration tab, its roles page, then the
    // button for a new role. Returns null if the view or the editor does not appear in time, so
    // callers check the result before using it.
    AppTab tab;
    tab.id = QString::fromLatin1(AdminUsersView::tabId);
    tab.title = QStringLiteral("Gestion Utilisateurs");
    tab.type = TabType::administration;
    fixture.container().tabProvider()->addTab(tab);
    AdminUsersView* view = nullptr;
    if (!QTest::qWaitFor(
            [&] {
                // Looked up again at each poll, since the view may not exist yet when the waiting
                // starts. Its loading must also be over before the roles tab is used.
                view = fixture.home() ? fixture.home()->findChild<AdminUsersView*>() : nullptr;
                return view && !view->isLoading() && view->rolesTab();
            },
            TestWaits::receiptMs))
        return nullptr;
    view->tabs()->setCurrentWidget(view->rolesTab());
    view->rolesTab()->newButton()->click();
    RoleEditorDialog* editor = nullptr;
    if (!QTest::qWaitFor(
            [&] {
                // Searched from the application and not from the home page, so the result does not
                // depend on which widget is the dialog's parent.
                editor = fixture.app().findChild<RoleEditorDialog*>();
                return editor && editor->isVisible();
            },
            TestWaits::receiptMs))
        return nullptr;
    editor->nameField()->lineEdit()->setFocus();
    editor->nameField()->lineEdit()->insert(typed);
    return editor;
}

// A client tab that counts as unsaved work through generalDirty. The tests rely on two of its
// values: "Sophie" must appear in the list of work to be lost, and the id "client_40" is looked up
// afterwards to show that the tab is gone.
AppTab dirtyContactTab()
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

// Where the lock comes from.
enum class LockRoad { editorSave, appointmentSave, agendaReload, inactivity };

// Meets the refusal by `road`: an administration editor's save, the agenda's reload, or the
// inactivity sign-out.
void lockBy(SessionLockFixture& fixture, LockRoad road)
{
    if (road == LockRoad::agendaReload) {
        meetRefusal(fixture, Refusal::agendaReload);
        return;
    }
    if (road == LockRoad::inactivity) {
        meetRefusal(fixture, Refusal::inactivity);
        return;
    }
    if (road == LockRoad::editorSave) {
        // The editor is opened and filled while the session still holds, because its view has to
        // load first. Only then are the sessions forgotten, so that the save is what meets the
        // refusal.
        QDialog* editor = openRoleEditor(fixture, QStringLiteral("Accueil"));
        QVERIFY(editor);
        fixture.forgetSessions();
        // The save button is found by its French caption, so this road needs the window to be in
        // French.
        for (QPushButton* button : editor->findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("Enregistrer"))
                QTest::mouseClick(button, Qt::LeftButton);
        }
        return;
    }
    // A new appointment opened from the keyboard on a slot of the day's grid, for Sophie Bernard.
    AgendaDayView* day = fixture.showTwoProfessionalsDay();
    QVERIFY(day);
    RendezVousGrid* grid = day->columns().first()->grid();
    // From here the dialog is reached by keyboard alone: Down moves to a slot of the grid and
    // Return opens the new appointment on it.
    grid->setFocus(Qt::TabFocusReason);
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Return);
    RdvCreationDialog* dialog = nullptr;
    // The dialog is assigned inside the condition, so each poll searches again. Being visible is
    // not enough: the form must be there too before the client chooser is used.
    QTRY_VERIFY_WITH_TIMEOUT((dialog = fixture.app().findChild<RdvCreationDialog*>())
            && dialog->isVisible() && dialog->hasForm(),
        TestWaits::receiptMs);
    ClientChooser* chooser = dialog->clientChooser();
    // The results must be on show before Return is pressed, since that key picks the client from
    // the list.
    QTest::keyClicks(chooser->searchField(), QStringLiteral("Bernard"));
    QTRY_VERIFY_WITH_TIMEOUT(chooser->resultList()->isVisible(), TestWaits::receiptMs);
    QTest::keyClick(chooser->searchField(), Qt::Key_Return);
    dialog->setTexts(QStringLiteral("Contrôle"), QString());
    // Left until the client is chosen and the texts are set, so that the save is the request that
    // is refused.
    fixture.forgetSessions();
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
}

// The window made active again, as a desktop does once the dialog over it has gone (the
// offscreen platform of the tests leaves no window active).
void lockWindowActive(SessionLockFixture& fixture)
{
    QWidget* window = fixture.app().window();
    // Without an active window QApplication::focusWidget() is null, and a test of the keyboard's
    // place would fail whatever the panel did. A window that is already active is left alone, so
    // its focus is not disturbed.
    if (!window->isActiveWindow()) {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
}

// The texts that the panel shows now: its labels and buttons.
QStringList lockPanelTexts(QWidget* panel)
{
    // Hidden widgets are passed over, so a text counts only if the user can see it. For an input
    // field the placeholder is taken, as its caption, and not what was typed in it.
    QStringList texts;
    for (QWidget* widget : panel->findChildren<QWidget*>()) {
        if (!widget->isVisible())
            continue;
        if (auto* label = qobject_cast<QLabel*>(widget))
            texts << label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            texts << button->text();
        else if (auto* field = qobject_cast<QLineEdit*>(widget))
            texts << field->placeholderText();
    }
    return texts;
}
} // namespace

// Lets the enums travel through QVariant, which Qt Test uses to carry the values from addColumn to
// QFETCH.
Q_DECLARE_METATYPE(Refusal)
Q_DECLARE_METATYPE(LockedWork)
Q_DECLARE_METATYPE(LockRoad)

// A refused token locks the window: the sign-in panel covers it, the editors wait hidden, and the
// same user signing in again finds the same main view, the editor and its text as left.
class TestSessionLock : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a test with its rows by name: the slot ending in _data runs first, then the
    // test runs once for each row. Renaming one without the other breaks the pair.
    void sameUserFindsTheWindowAsLeft_data();
    void sameUserFindsTheWindowAsLeft();
    void anotherUserIsShownNothingOfTheFirst_data();
    void anotherUserIsShownNothingOfTheFirst();
    void signOutAndQuitFromTheLockListTheWorkFirst_data();
    void signOutAndQuitFromTheLockListTheWorkFirst();
    void aLateRefusalOfTheEndedSessionLeavesTheNewOneOpen();
    void theReturnReadsEachViewOnce_data();
    void theReturnReadsEachViewOnce();
    void theKeyboardIsInThePasswordField_data();
    void theKeyboardIsInThePasswordField();
    void theLockStandsAboveTheToastOnShow();
    void everyTextOfThePanelFollowsItsFlags_data();
    void everyTextOfThePanelFollowsItsFlags();
    void theSidebarsStayAsTheyWere_data();
    void theSidebarsStayAsTheyWere();
};

void TestSessionLock::sameUserFindsTheWindowAsLeft_data()
{
    QTest::addColumn<Refusal>("refusal");
    QTest::newRow("agenda's reload refused") << Refusal::agendaReload;
    QTest::newRow("inactivity sign-out") << Refusal::inactivity;
    QTest::newRow("renewal refused") << Refusal::renewal;
}

// Follows one editor through the lock and back. It must survive as the same object, hidden but
// never finished, and come back with its text once the same user has signed in again.
void TestSessionLock::sameUserFindsTheWindowAsLeft()
{
    QFETCH(Refusal, refusal);
    SessionLockFixture fixture;
    QPointer<HomePage> home = fixture.home();
    QVERIFY(home);
    // The accents, "&" and angle brackets would show any loss if the text were passed through
    // markup or a narrower encoding on its way.
    const QString typed = QStringLiteral("Allergie pénicilline & latex <vérifier>.");
    QPointer<QDialog> editor = openEditor(home, typed);
    // Hiding a dialog does not emit finished, closing it with a result does. The count of zero at
    // the end thus tells an editor that waited from one that was closed.
    QSignalSpy finished(editor.data(), &QDialog::finished);

    meetRefusal(fixture, refusal);
    QVERIFY(fixture.awaitLock());
    SessionLockPage* lock = fixture.lock();
    // Nothing of the work shows: the main view is behind the panel, the editor hidden.
    QVERIFY(!fixture.home());
    // The QPointer is tested along with the visibility: the page must still exist behind the
    // panel, although fixture.home() no longer gives it.
    QVERIFY(home && !home->isVisible());
    QVERIFY(editor && !editor->isVisible());
    QCOMPARE(
        lock->loginView()->emailField()->text(), QString::fromLatin1(SessionLockFixture::anaEmail));
    // The email and the client code are already filled in, so the returning user has only the
    // password left to type.
    QCOMPARE(lock->loginView()->codeClientField()->text(), QStringLiteral("ACME"));
    QVERIFY(!fixture.container().authTokenProvider()->state());

    QVERIFY(fixture.signIn(lock->loginView(), QString::fromLatin1(SessionLockFixture::anaEmail)));
    // Compares addresses: it must be the very page from before the lock, not a new one with the
    // same content.
    QCOMPARE(fixture.home(), home.data());
    QTRY_VERIFY(editor && editor->isVisible());
    QVERIFY(editor->isModal());
    // The warning's dialog went with the session it warned of.
    QVERIFY(!home->sessionDialog());
    QCOMPARE(editor->findChild<QLineEdit*>(QStringLiteral("typed"))->text(), typed);
    QCOMPARE(finished.count(), 0);
    // The same user loses nothing by signing in, so nothing may be asked.
    QVERIFY(fixture.env().dialogs().confirmations().isEmpty());
}

void TestSessionLock::anotherUserIsShownNothingOfTheFirst_data()
{
    // givenUp is the answer queued for the dialog that lists the work: true lets the second person
    // in and drops the work, false keeps the lock and everything behind it.
    QTest::addColumn<bool>("givenUp");
    QTest::addColumn<LockedWork>("work");
    QTest::newRow("the list confirmed") << true << LockedWork::recordCard;
    QTest::newRow("the list refused: still locked") << false << LockedWork::recordCard;
    QTest::newRow("an administration editor's refused save, the list confirmed")
        << true << LockedWork::administrationEditor;
}

// Leaves work of the first user behind the lock, then has a second user sign in at the panel.
// Depending on the queued answer, either all of that work is gone or nothing has changed.
void TestSessionLock::anotherUserIsShownNothingOfTheFirst()
{
    QFETCH(bool, givenUp);
    QFETCH(LockedWork, work);
    SessionLockFixture fixture;
    AppContainer& app = fixture.container();
    QPointer<HomePage> home = fixture.home();
    QPointer<QDialog> editor;
    QString listed;
    if (work == LockedWork::recordCard) {
        app.tabProvider()->addTab(dirtyContactTab());
        editor = openEditor(home, QStringLiteral("Salle de groupe"));
        meetRefusal(fixture, Refusal::agendaReload);
        listed = QStringLiteral("Sophie");
    } else {
        // Here the editor's own save brings the lock, so meetRefusal is not called. The name typed
        // in the editor is searched for on the server at the end.
        editor = openRoleEditor(fixture, QStringLiteral("Salle de groupe"));
        QVERIFY(editor);
        fixture.forgetSessions();
        for (QPushButton* button : editor->findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("Enregistrer"))
                button->click();
        }
        listed = QStringLiteral("Nouveau Rôle");
    }
    QSignalSpy finished(editor.data(), &QDialog::finished);
    QVERIFY(fixture.awaitLock());

    // Queued before the sign-in is submitted, because the question comes up while that sign-in is
    // under way.
    fixture.env().dialogs().queueConfirmation(givenUp);
    LoginPage* lockLogin = fixture.lock()->loginView();
    // submit and not signIn, since the test has to look at the question in between, and in one row
    // the sign-in does not go through.
    fixture.submit(lockLogin, QString::fromLatin1(SessionLockFixture::beaEmail));
    // The work that would be lost is listed first.
    QTRY_COMPARE(fixture.env().dialogs().confirmations().size(), 1);
    QVERIFY2(fixture.env().dialogs().confirmations().first().message.contains(listed),
        qPrintable(fixture.env().dialogs().confirmations().first().message));
    if (!givenUp) {
        // Waits until the sign-in has stopped before checking, so that a late change would still
        // be caught. The lock, the page and the editor must remain, and no token may be held for
        // the second user.
        QTRY_VERIFY(!lockLogin->isSigningIn());
        QVERIFY(fixture.lock());
        QVERIFY(home && editor);
        QCOMPARE(finished.count(), 0);
        QVERIFY(!app.authTokenProvider()->state());
        return;
    }
    QVERIFY(fixture.awaitSignedIn());
    QVERIFY(!home);
    // The editor may be deleted already or only hidden; both are accepted. The count on the next
    // line adds that it was really finished, once.
    QVERIFY(!editor || !editor->isVisible());
    QCOMPARE(finished.count(), 1);
    QVERIFY(fixture.home());
    QCOMPARE(app.tabProvider()->state().indexOf(QStringLiteral("client_40")), -1);
    QCOMPARE(app.tabProvider()->state().indexOf(QString::fromLatin1(AdminUsersView::tabId)), -1);
    for (AdminEditorDialog* left : fixture.app().findChildren<AdminEditorDialog*>())
        QVERIFY(!left->isVisible());
    // The first user's refused save must not be sent again under the second user's token, so no
    // role of that name may be stored.
    for (const auto& role :
        fixture.server().store().list("security.role", std::nullopt, {}, std::nullopt))
        QVERIFY(role.value("name", std::string()) != "Salle de groupe");
}

void TestSessionLock::signOutAndQuitFromTheLockListTheWorkFirst_data()
{
    QTest::addColumn<bool>("quit");
    QTest::newRow("Déconnexion") << false;
    QTest::newRow("Quitter") << true;
}

// Both ways out of the panel ask about the unsaved tab first. Quitting ends with the window
// destroyed, signing out ends on the ordinary login page.
void TestSessionLock::signOutAndQuitFromTheLockListTheWorkFirst()
{
    QFETCH(bool, quit);
    SessionLockFixture fixture;
    AppContainer& app = fixture.container();
    QPointer<HomePage> home = fixture.home();
    app.tabProvider()->addTab(dirtyContactTab());
    meetRefusal(fixture, Refusal::agendaReload);
    QVERIFY(fixture.awaitLock());

    fixture.env().dialogs().queueConfirmation(true);
    QTest::mouseClick(
        quit ? fixture.lock()->quitButton() : fixture.lock()->signOutButton(), Qt::LeftButton);
    QTRY_COMPARE(fixture.env().dialogs().confirmations().size(), 1);
    QVERIFY(
        fixture.env().dialogs().confirmations().first().message.contains(QStringLiteral("Sophie")));
    // After quitting there is no window left to sign in to, so the remaining checks apply to the
    // sign-out alone.
    if (quit) {
        QTRY_VERIFY(fixture.env().window().destroyed);
        return;
    }
    QTRY_VERIFY(fixture.login());
    QTRY_VERIFY(!fixture.lock());
    QVERIFY(!home);
    // The next sign-in starts afresh, even for the same user.
    QVERIFY(fixture.signIn(fixture.login(), QString::fromLatin1(SessionLockFixture::anaEmail)));
    // The same user gets the tab back after a lock, but not after a sign-out: the loss was
    // confirmed in the list.
    QCOMPARE(app.tabProvider()->state().indexOf(QStringLiteral("client_40")), -1);
}

// A settings save sent under the token that the server no longer knows is refused late; when that
// refusal comes back only after the same user signed in again, it is the ended session's, not the
// new one's.
void TestSessionLock::aLateRefusalOfTheEndedSessionLeavesTheNewOneOpen()
{
    using namespace std::chrono_literals;
    SessionLockFixture fixture;
    QVERIFY(fixture.home());
    AppContainer& app = fixture.container();
    // Must be set before the save is sent, since it holds back the next call to that path. The 8
    // seconds leave time for the lock and the new sign-in to happen first.
    fixture.server().delayNext("/object/save", 8s);
    fixture.forgetSessions();
    runDetached(app.appSettingsProvider()->saveSettingsLocalServer(
                    { { QStringLiteral("agenda.mode"), QStringLiteral("day") } }),
        QStringLiteral("agenda.mode"));
    // The save must have reached the server, and so carry the old token, before the window is
    // locked.
    QTRY_VERIFY(fixture.server().callCountContaining("/object/save") > 0);
    meetRefusal(fixture, Refusal::agendaReload);
    QVERIFY(fixture.awaitLock());
    QVERIFY(fixture.signIn(
        fixture.lock()->loginView(), QString::fromLatin1(SessionLockFixture::anaEmail)));
    // Two waits are needed: the first sees the server let the delayed answer go, the second sees
    // the settings notifier finish with it. Checked any sooner, the lock could look open merely
    // because the refusal had not arrived yet.
    QTRY_VERIFY(fixture.server().endedDelays("/object/save") > 0);
    QTRY_VERIFY(!app.appSettingsProvider()->isWriting());
    QVERIFY(!app.sessionLock()->isLocked());
    QVERIFY(app.authTokenProvider()->state());
    QVERIFY(fixture.home());
}

void TestSessionLock::theReturnReadsEachViewOnce_data()
{
    QTest::addColumn<Refusal>("refusal");
    QTest::addColumn<QString>("mode");
    QTest::newRow("agenda's reload refused, week") << Refusal::agendaReload << "week";
    QTest::newRow("agenda's reload refused, day") << Refusal::agendaReload << "day";
    QTest::newRow("inactivity sign-out, week") << Refusal::inactivity << "week";
    QTest::newRow("renewal refused, day") << Refusal::renewal << "day";
}

void TestSessionLock::theReturnReadsEachViewOnce()
{
    QFETCH(Refusal, refusal);
    QFETCH(QString, mode);
    SessionLockFixture fixture;
    QVERIFY(fixture.home());
    AppContainer& app = fixture.container();
    const testserver::TestServer& server = fixture.server();
    AgendaProviders* agenda = app.agenda();
    agenda->viewModeProvider()->setMode(mode);
    // Both first reads must be complete before anything is counted, otherwise their own requests
    // would be mistaken for those of the return.
    QTRY_VERIFY(agenda->monthAgendaProvider()->state().hasValue());
    QTRY_VERIFY(agenda->rdvNotifierProvider()->state().hasValue());
    // Taken before the refusal, so a month asked for while the window was locked would count as
    // well. With 2 calls here, exactly 3 are expected at the end. The appointments are counted
    // from the lock instead, because the agenda's reload is itself such a call.
    const int monthsBefore = server.callCountContaining("/month");

    meetRefusal(fixture, refusal);
    QVERIFY(fixture.awaitLock());
    // The refused reload of the agenda, when that is the refusal, has been asked by now.
    const int appointmentsAtTheLock = server.callCountContaining("/rdvs");
    QVERIFY(fixture.signIn(
        fixture.lock()->loginView(), QString::fromLatin1(SessionLockFixture::anaEmail)));
    QTRY_VERIFY(agenda->monthAgendaProvider()->state().hasValue());
    QTRY_VERIFY(agenda->rdvNotifierProvider()->state().hasValue());
    // Nothing was asked while the window was locked; the return asks the month once, and the
    // appointments at most once (a view that kept them asks nothing).
    QCOMPARE(server.callCountContaining("/month") - monthsBefore, 1);
    QCOMPARE_LE(server.callCountContaining("/rdvs") - appointmentsAtTheLock, 1);
}

// Whatever brings the lock, what the user types next goes into its password field.
void TestSessionLock::theKeyboardIsInThePasswordField_data()
{
    // The roads differ in what has the keyboard when the lock comes: a field of an editor, an
    // appointment dialog opened from the grid, or the main view and its warning.
    QTest::addColumn<LockRoad>("road");
    // A control of the main view takes the keyboard behind the lock, as a list or a grid gives
    // it back to its items once they are made again.
    QTest::addColumn<bool>("takenBehind");
    QTest::newRow("an editor's save refused") << LockRoad::editorSave << false;
    QTest::newRow("an appointment's save refused") << LockRoad::appointmentSave << false;
    QTest::newRow("the agenda's reload refused") << LockRoad::agendaReload << false;
    QTest::newRow("inactivity sign-out") << LockRoad::inactivity << false;
    QTest::newRow("an editor's save refused, taken behind") << LockRoad::editorSave << true;
    QTest::newRow("the agenda's reload refused, taken behind") << LockRoad::agendaReload << true;
}

void TestSessionLock::theKeyboardIsInThePasswordField()
{
    QFETCH(LockRoad, road);
    QFETCH(bool, takenBehind);
    SessionLockFixture fixture;
    QPointer<HomePage> home = fixture.home();
    QVERIFY(home);
    lockBy(fixture, road);
    QVERIFY(fixture.awaitLock());
    // What the locked work had on its way meets the refusal too.
    QTest::qWait(200);
    if (takenBehind) {
        QVERIFY(home);
        // Any button of the hidden main view will do: the request for focus only has to come from
        // behind the panel, after the lock is up.
        QList<QAbstractButton*> controls = home->findChildren<QAbstractButton*>();
        QVERIFY(!controls.isEmpty());
        controls.first()->setFocus(Qt::OtherFocusReason);
    }
    lockWindowActive(fixture);
    QLineEdit* password = fixture.lock()->loginView()->passwordField();
    // The keys are then sent to whichever widget has the focus, not to the field by name, so the
    // text proves where the user's typing goes. Finding exactly "abc" also shows that the field
    // was empty before.
    QTRY_COMPARE(QApplication::focusWidget(), password);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abc"));
    QCOMPARE(password->text(), QStringLiteral("abc"));
}

// The toast of the agenda's refresh, on show when its refusal locks the window, does not stand
// over the panel's buttons; the panel's own sign-in still says what became of it.
void TestSessionLock::theLockStandsAboveTheToastOnShow()
{
    SessionLockFixture fixture;
    QVERIFY(fixture.home());
    AppContainer& app = fixture.container();
    // The day view holds the refresh used below, so the agenda is switched to it first.
    app.agenda()->viewModeProvider()->setMode(QStringLiteral("day"));
    AgendaDayView* day = nullptr;
    QTRY_VERIFY((day = fixture.home()->findChild<AgendaDayView*>()) != nullptr);
    fixture.forgetSessions();
    day->refresh();
    MessageArea* messages = fixture.app().messageArea();
    // Read with no wait in between, while the refused answer is still to come. This makes sure
    // there is a toast for the lock to deal with.
    QCOMPARE(messages->currentMessage(), QStringLiteral("Rafraîchissement de l'agenda..."));
    QVERIFY(fixture.awaitLock());
    QWidget* window = fixture.app().window();
    for (QWidget* button : { static_cast<QWidget*>(fixture.lock()->signOutButton()),
             static_cast<QWidget*>(fixture.lock()->quitButton()) }) {
        // Both rectangles are converted to the window's coordinates, as positions relative to
        // different parents cannot be compared. On the same height, a button covering x 100 to 179
        // is clear of a toast that starts at 180, but not of one that starts at 170.
        const QRect place(button->mapTo(window, QPoint(0, 0)), button->size());
        for (ToastBar* toast : window->findChildren<ToastBar*>()) {
            if (!toast->isVisible())
                continue;
            const QRect over(toast->mapTo(window, QPoint(0, 0)), toast->size());
            QVERIFY2(!over.intersects(place), qPrintable(toast->text()));
        }
    }

    // A wrong password at the panel is told.
    LoginPage* login = fixture.lock()->loginView();
    login->passwordField()->setText(QStringLiteral("wrong"));
    QTest::keyClick(login->passwordField(), Qt::Key_Return);
    QTRY_COMPARE(messages->currentMessage(),
        QStringLiteral("Erreur d'identification. Veuillez vérifier vos informations."));
    // The message must be visible and not merely recorded: a lock that kept all toasts hidden
    // would fail here.
    QVERIFY(messages->shownToast()->isVisible());
}

// The panel's flags turn every text of it, its own and its sign-in's, into the language chosen.
void TestSessionLock::everyTextOfThePanelFollowsItsFlags_data()
{
    // Each row names the texts that must appear after the change and those that must have gone.
    // The second list matters as much as the first, since it catches a caption left in the old
    // language.
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("gone");
    const QStringList french { QStringLiteral("Votre session a expiré."),
        QStringLiteral("Déconnexion"), QStringLiteral("Quitter"), QStringLiteral("Mot de passe"),
        QStringLiteral("Se Connecter") };
    QTest::newRow("French to English") << "fr"
                                       << "en"
                                       << QStringList { QStringLiteral("Your session has expired."),
                                              QStringLiteral("Sign out"), QStringLiteral("Quit") }
                                       << french;
    QTest::newRow("French to Spanish")
        << "fr"
        << "es"
        << QStringList { QStringLiteral("Su sesión ha expirado."), QStringLiteral("Cerrar sesión"),
               QStringLiteral("Salir") }
        << french;
    QTest::newRow("English to French")
        << "en"
        << "fr" << french
        << QStringList { QStringLiteral("Your session has expired."), QStringLiteral("Sign out"),
               QStringLiteral("Quit"), QStringLiteral("Password") };
}

void TestSessionLock::everyTextOfThePanelFollowsItsFlags()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, gone);
    SessionLockFixture fixture;
    QVERIFY(fixture.home());
    LocaleNotifier* locale = fixture.container().currentLocaleProvider();
    // The starting language's texts are loaded to the end before the locale is set, and both come
    // before the lock, so the panel first appears in that language.
    awaitTask(Helper::loadLanguageProperties(from));
    locale->setState(LocaleNotifier::localeOf(from));
    meetRefusal(fixture, Refusal::agendaReload);
    QVERIFY(fixture.awaitLock());
    SessionLockPage* panel = fixture.lock();

    QTest::mouseClick(panel->loginView()->languageSelector()->flagButton(to), Qt::LeftButton);
    QTRY_COMPARE(locale->languageCode(), to);
    // The panel's texts are collected once and searched as whole entries, not as parts of them.
    // "Quit" is therefore not found in a leftover "Quitter", and the two languages cannot be
    // confused.
    const QStringList texts = lockPanelTexts(panel);
    for (const QString& text : shown)
        QVERIFY2(texts.contains(text), qPrintable(text + QStringLiteral(" in ") + texts.join('|')));
    for (const QString& text : gone)
        QVERIFY2(!texts.contains(text), qPrintable(text));
}

// Neither the lock nor its "Déconnexion" moves the sidebars or stores them otherwise.
void TestSessionLock::theSidebarsStayAsTheyWere_data()
{
    QTest::addColumn<bool>("collapsed");
    QTest::newRow("search sidebar closed") << true;
    QTest::newRow("search sidebar open") << false;
}

void TestSessionLock::theSidebarsStayAsTheyWere()
{
    QFETCH(bool, collapsed);
    SessionLockFixture fixture;
    QVERIFY(fixture.home());
    AppContainer& app = fixture.container();
    SidebarProviders* sidebars = app.sidebars();
    SettingsNotifier2* settings = app.appSettingsProvider();
    // The setting says whether the search view is open, the provider whether the sidebar is
    // collapsed, so the two are opposites: collapsed true is stored as "false".
    const QString stored = collapsed ? QStringLiteral("false") : QStringLiteral("true");
    awaitTask(settings->saveSettingsLocalServer({ { QStringLiteral("searchViewOpen"), stored } }));
    QCOMPARE(sidebars->rightSidebarCollapsedProvider()->state(), collapsed);
    const double width = sidebars->rightSidebarWidthProvider()->state();
    const double leftWidth = sidebars->leftSidebarWidthProvider()->state();
    // Compares the state in memory as well as the stored setting, so a sidebar that moved without
    // being saved, or was saved without moving, is noticed. It runs after the lock and again after
    // the sign-out.
    const auto unchanged = [&] {
        QCOMPARE(sidebars->rightSidebarCollapsedProvider()->state(), collapsed);
        QCOMPARE(sidebars->rightSidebarWidthProvider()->state(), width);
        QCOMPARE(sidebars->leftSidebarWidthProvider()->state(), leftWidth);
        QCOMPARE(
            settings->getSetting<QString>(QStringLiteral("searchViewOpen"), QString()), stored);
    };

    meetRefusal(fixture, Refusal::agendaReload);
    QVERIFY(fixture.awaitLock());
    // Pending writes must finish first, or a change still on its way to storage would be missed.
    // The same wait is repeated after the sign-out.
    QTRY_VERIFY(!settings->isWriting());
    unchanged();
    QTest::mouseClick(fixture.lock()->signOutButton(), Qt::LeftButton);
    QTRY_VERIFY(fixture.login());
    QTRY_VERIFY(!settings->isWriting());
    unchanged();
}

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included after
// it, or its meta-object code would be missing at link time.
AUMIRA_TEST(TestSessionLock)
#include "tst_session_lock.moc"

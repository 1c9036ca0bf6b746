#include "test_registry.h"

#include "data/providers/session_notifier.h"
#include "data/providers/tab_state.h"
#include "data/providers/unsaved_work.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <chrono>

using namespace std::chrono_literals;

// Durations are shortened; the margins around them leave room for a loaded machine.
class SessionTest : public QObject
{
    Q_OBJECT
private slots:
    void nothingRunsBeforeTheFirstPress()
    {
        SessionNotifier session(nullptr, 50ms, 50ms);
        QSignalSpy changed(&session, &NotifierBase::changed);
        QTest::qWait(200);
        QCOMPARE(session.state(), SessionState::SessionActive);
        QCOMPARE(changed.count(), 0);
    }

    void warnsAfterInactivityThenExpires()
    {
        SessionNotifier session(nullptr, 100ms, 150ms);
        QSignalSpy changed(&session, &NotifierBase::changed);
        // Each transition is stamped when it happens, not when the polling below sees it.
        QElapsedTimer clock;
        QList<qint64> stamps;
        connect(&session, &NotifierBase::changed, this, [&] { stamps.append(clock.elapsed()); });
        clock.start();
        session.resetTimer();
        QCOMPARE(changed.count(), 0);
        QTRY_COMPARE(session.state(), SessionState::SessionWarning);
        QTRY_COMPARE(session.state(), SessionState::SessionExpired);
        QCOMPARE(changed.count(), 2);
        QVERIFY(stamps.at(0) >= 95);
        QVERIFY(stamps.at(1) - stamps.at(0) >= 140);
    }

    void pressBeforeTheInactivityTimeKeepsActive()
    {
        // Each wait a second short of the inactivity time, the two together a second past it.
        SessionNotifier session(nullptr, 3s, 50ms);
        QSignalSpy changed(&session, &NotifierBase::changed);
        session.resetTimer();
        QTest::qWait(2000);
        session.resetTimer();
        QTest::qWait(2000);
        QCOMPARE(session.state(), SessionState::SessionActive);
        QCOMPARE(changed.count(), 0);
    }

    void pressDuringTheWarningCancelsTheExpiry()
    {
        SessionNotifier session(nullptr, 10s, 100ms);
        session.triggerWarning();
        QCOMPARE(session.state(), SessionState::SessionWarning);
        session.resetTimer();
        QCOMPARE(session.state(), SessionState::SessionActive);
        QTest::qWait(250);
        QCOMPARE(session.state(), SessionState::SessionActive);
    }

    void secondWarningNotifiesOnceAndRestartsTheExpiry()
    {
        SessionNotifier session(nullptr, 10s, 2500ms);
        QSignalSpy changed(&session, &NotifierBase::changed);
        session.triggerWarning();
        QTest::qWait(1500);
        session.triggerWarning();
        QCOMPARE(changed.count(), 1);
        QTest::qWait(1500);
        // 3 s after the first warning, 1.5 s after the second.
        QCOMPARE(session.state(), SessionState::SessionWarning);
        QTRY_COMPARE(session.state(), SessionState::SessionExpired);
        QCOMPARE(changed.count(), 2);
    }

    void warningWithoutPressExpiresAndStaysExpired()
    {
        SessionNotifier session(nullptr, 50ms, 50ms);
        session.triggerWarning();
        QTRY_COMPARE(session.state(), SessionState::SessionExpired);
        // No inactivity timer runs after a warning: no later warning.
        QTest::qWait(200);
        QCOMPARE(session.state(), SessionState::SessionExpired);
    }

    // The announcement of an ended session names the refused work first, then each open record
    // with changes never saved, once.
    void unsavedWorkNamesRefusedThenPendingWork()
    {
        TabState tabs;
        AppTab contact;
        contact.id = QStringLiteral("con_5");
        contact.title = QStringLiteral("Dupont Jean");
        contact.generalDirty = true;
        contact.formDirty = true;
        AppTab company = contact;
        company.id = QStringLiteral("com_9");
        company.title = QStringLiteral("Atelier");
        company.formDirty = false;
        AppTab clean = contact;
        clean.id = QStringLiteral("pro_2");
        clean.generalDirty = false;
        clean.formDirty = false;
        tabs.openedTabs = { contact, clean, company };
        const QStringList pending = UnsavedWork::ofTabs(tabs);
        QCOMPARE(pending,
            QStringList({ QStringLiteral("la fiche « Dupont Jean »"),
                QStringLiteral("le formulaire en cours de la fiche « Dupont Jean »"),
                QStringLiteral("la fiche « Atelier »") }));
        QCOMPARE(
            UnsavedWork::merged(
                { QStringLiteral("une note"), QStringLiteral("la fiche « Atelier »") }, pending),
            QStringList({ QStringLiteral("une note"), QStringLiteral("la fiche « Atelier »"),
                QStringLiteral("la fiche « Dupont Jean »"),
                QStringLiteral("le formulaire en cours de la fiche « Dupont Jean »") }));
    }

    // A token the server refused ends the session for good: no timer, pointer press or warning
    // brings it back, however many calls are refused; only a new sign-in does.
    void refusedSessionStaysRefusedUntilANewSignIn()
    {
        SessionNotifier session(nullptr, 50ms, 50ms);
        QSignalSpy changed(&session, &NotifierBase::changed);
        session.triggerWarning();
        session.refuseSession();
        session.refuseSession();
        QCOMPARE(session.state(), SessionState::SessionRefused);
        QCOMPARE(changed.count(), 2);
        session.resetTimer();
        session.triggerWarning();
        QTest::qWait(200);
        QCOMPARE(session.state(), SessionState::SessionRefused);
        QCOMPARE(changed.count(), 2);
        session.restart();
        QCOMPARE(session.state(), SessionState::SessionActive);
        QTest::qWait(200);
        QCOMPARE(session.state(), SessionState::SessionActive);
    }
};

AUMIRA_TEST(SessionTest)

#include "tst_session.moc"

/*
 * Checks exception texts, detached coroutines, coroutines tied to an owner object, and waiting for
 * a notifier's change. Apart from the plain text check, the tests start a coroutine that suspends,
 * get control back at once, and then poll with QTRY macros, which run the event loop until it has
 * finished. Outcomes come back through pointers to the test's locals, so a test must see the end
 * before it returns. Logged failures are read from the log file, after AppLogger::init() inside
 * temporary folders.
 */
#include "data/providers/next_change.h"
#include "data/providers/state_notifier.h"
#include "data/services/app_exception.h"
#include "data/services/app_logger.h"
#include "data/services/detached_task.h"
#include "data/services/run_for.h"
#include "temp_folders.h"
#include "test_registry.h"

#include <QCoro/QCoroTimer>
#include <QFile>
#include <QTest>
#include <QTimer>

namespace {
// The timer lives in the coroutine's frame and fires after about 5 ms, so the caller regains
// control before the value exists and needs a running event loop to get it.
QCoro::Task<int> answerLater(int value)
{
    QTimer timer;
    timer.start(5);
    co_await timer;
    co_return value;
}

// Takes the message by value because the frame outlives the caller's temporary; waiting first
// makes the throw come after a suspension, not during the call.
QCoro::Task<> failLater(QString message)
{
    co_await answerLater(0);
    throw AppException(message);
}

QString logText()
{
    // Without the flush, lines already logged might not be in the file yet; an unreadable file
    // gives an empty text, so a polling caller just tries again.
    AppLogger::flush();
    QFile file(AppLogger::logFilePath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
} // namespace

class TestAsyncCore : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { AppLogger::resetForTests(); }

    void exceptionTextHasThePrefix();
    void awaitedTaskGivesItsValue();
    void detachedTaskRunsToItsEnd();
    void detachedFailureIsLoggedNotThrown();
    void runForReachesTheOwnerOnlyWhileItExists_data();
    void runForReachesTheOwnerOnlyWhileItExists();
    void waitingForAChangeEndsWhenTheHolderGoes();
};

void TestAsyncCore::exceptionTextHasThePrefix()
{
    const AppException error(QStringLiteral("Session expirée (401)"));
    QCOMPARE(error.text(), QStringLiteral("Exception: Session expirée (401)"));
    QCOMPARE(QString::fromUtf8(error.what()), error.text());
    QCOMPARE(exceptionText(error), error.text());
    QCOMPARE(exceptionText(std::runtime_error("plain")), QStringLiteral("plain"));
}

void TestAsyncCore::awaitedTaskGivesItsValue()
{
    int result = 0;
    // The pointer goes in as a parameter, which the frame copies; a capture would die with the
    // lambda temporary while the coroutine is still suspended.
    runDetached([](int* out) -> QCoro::Task<> { *out = co_await answerLater(42); }(&result));
    QTRY_COMPARE(result, 42);
}

void TestAsyncCore::detachedTaskRunsToItsEnd()
{
    bool finished = false;
    runDetached([](bool* done) -> QCoro::Task<> {
        co_await answerLater(1);
        co_await answerLater(2);
        *done = true;
    }(&finished));
    // No event loop has run since the start, so the first timer cannot have fired yet.
    QVERIFY(!finished);
    QTRY_VERIFY(finished);
}

void TestAsyncCore::detachedFailureIsLoggedNotThrown()
{
    TempUserFolders folders;
    AppLogger::init();
    runDetached(failLater(QStringLiteral("Erreur serveur (list) 500")),
        QStringLiteral("Chargement des rendez-vous"));
    QTRY_VERIFY(logText().contains(QStringLiteral("[LogLevel.error]")));
    QVERIFY(logText().contains(
        QStringLiteral("Chargement des rendez-vous : Exception: Erreur serveur (list) 500")));
}

void TestAsyncCore::runForReachesTheOwnerOnlyWhileItExists_data()
{
    QTest::addColumn<bool>("fails");
    QTest::addColumn<bool>("ownerDestroyed");
    QTest::newRow("result, owner alive") << false << false;
    QTest::newRow("result, owner gone") << false << true;
    QTest::newRow("failure, owner alive") << true << false;
    QTest::newRow("failure, owner gone") << true << true;
}

void TestAsyncCore::runForReachesTheOwnerOnlyWhileItExists()
{
    QFETCH(bool, fails);
    QFETCH(bool, ownerDestroyed);
    TempUserFolders folders;
    AppLogger::init();
    auto owner = std::make_unique<QObject>();
    bool ended = false;
    QList<int> results;
    QStringList errors;
    // The flag is set before the throw, so the value and the failure path can both be waited for.
    auto task = [](bool fail, bool* done) -> QCoro::Task<int> {
        const int value = co_await answerLater(7);
        *done = true;
        if (fail)
            throw AppException(QStringLiteral("Erreur serveur (list) 500"));
        co_return value;
    }(fails, &ended);
    runFor(
        owner.get(), std::move(task), [&](int value) { results << value; },
        [&](const QString& error) { errors << error; }, QStringLiteral("Chargement"));
    // The task is still suspended on its timer here, so the owner goes before there is an outcome.
    if (ownerDestroyed)
        owner.reset();
    QTRY_VERIFY(ended);
    // The flag rises inside the task, before its outcome is handed on; the extra 20 ms let a
    // callback, wanted or not, arrive.
    QTest::qWait(20);

    const bool reaches = !ownerDestroyed;
    QCOMPARE(results, reaches && !fails ? QList<int> { 7 } : QList<int>());
    QCOMPARE(errors,
        reaches && fails ? QStringList { QStringLiteral("Exception: Erreur serveur (list) 500") }
                         : QStringList());
    // A failure is logged whether or not the owner is there to hear of it.
    QCOMPARE(
        logText().contains(QStringLiteral("Chargement : Exception: Erreur serveur (list) 500")),
        fails);
}

void TestAsyncCore::waitingForAChangeEndsWhenTheHolderGoes()
{
    for (const bool destroy : { false, true }) {
        auto holder = std::make_unique<StateNotifier<int>>(0);
        bool resumed = false;
        QPointer<NotifierBase> seenAfter;
        runDetached([](QPointer<NotifierBase> watched, bool* done,
                        QPointer<NotifierBase>* after) -> QCoro::Task<> {
            // The QPointer is copied after resuming, so it is null exactly when the holder was
            // destroyed rather than changed.
            co_await nextChange(watched.data());
            *after = watched;
            *done = true;
        }(holder.get(), &resumed, &seenAfter));
        QVERIFY(!resumed);
        if (destroy)
            holder.reset();
        else
            holder->setState(1);
        QTRY_VERIFY(resumed);
        QCOMPARE(seenAfter.isNull(), destroy);
    }
}

AUMIRA_TEST(TestAsyncCore)
#include "tst_async_core.moc"

/*
 * Checks that toasts reach the attached host with their kind and duration, and that a BusyGuard
 * raises its notifier and lowers it however its scope ends. The two coroutines keep a guard in
 * their own frame across a short timer wait. A QCoro task starts running as soon as it is called,
 * so the tests can look at the raised state straight after the call, then let the event loop run
 * and look again.
 */
#include "await_task.h"
#include "data/providers/busy_guard.h"
#include "data/providers/spinner_notifier.h"
#include "test_environment.h"
#include "test_registry.h"
#include "utils/helper.h"

#include <QTest>

#include <QCoro/QCoroTimer>

#include <memory>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {
// Raises the overlay, waits, then fails while the guard is still in scope.
QCoro::Task<> failAfterAWait(SpinnerNotifier* spinner)
{
    BusyGuard busy(spinner, QStringLiteral("Connexion en cours..."));
    // The wait suspends the coroutine with the guard raised; without it the body would be over
    // before the caller could see the overlay.
    co_await QCoro::sleepFor(5ms);
    throw std::runtime_error("network down");
}

// Raises the loading flag for a moment.
QCoro::Task<> loadBriefly(StateNotifier<bool>* flag)
{
    BusyGuard busy(flag);
    co_await QCoro::sleepFor(5ms);
}
} // namespace

// Each slot builds its own environment or notifiers, so no test depends on what another left
// behind.
class TestFeedback : public QObject
{
    Q_OBJECT

private slots:
    void toastsAreAskedForByKind();
    void toastWithoutAHostIsDropped();
    void busyGuardLowersTheOverlayAfterAnException();
    void busyGuardLowersWhenItsCoroutineIsDropped();
    void busyGuardRaisesTheLoadingFlagAndItsText();
    void busyGuardOutlivingItsHolderDoesNothing();
};

void TestFeedback::toastsAreAskedForByKind()
{
    TestEnvironment env;
    Helper::showToaster(ToasterColor::orange, QStringLiteral("Attention"));
    Helper::showToaster(ToasterColor::red, QStringLiteral("Erreur"), 10);
    Helper::showToaster(ToasterColor::blue, QStringLiteral("Info"));
    const ToastRecorder& toasts = env.toasts();
    QCOMPARE(toasts.toasts().size(), 3);
    QCOMPARE(toasts.toasts().at(0).kind, ToasterColor::orange);
    // No duration was passed for the first toast, so this pins the default of 4 s. The 10 passed
    // for the second counts seconds: it comes back as 10,000 ms.
    QCOMPARE(toasts.toasts().at(0).duration, std::chrono::milliseconds(4s));
    QCOMPARE(toasts.toasts().at(1).duration, std::chrono::milliseconds(10s));
    QCOMPARE(toasts.messages(ToasterColor::red), QStringList { QStringLiteral("Erreur") });
    QCOMPARE(toasts.messages(ToasterColor::blue), QStringList { QStringLiteral("Info") });
}

void TestFeedback::toastWithoutAHostIsDropped()
{
    TestEnvironment env;
    // Taking the recorder off leaves no current host, and the call below must cope with that.
    scaffoldMessengerKey().detach(&env.toasts());
    QCOMPARE(scaffoldMessengerKey().currentState(), nullptr);
    Helper::showToaster(ToasterColor::green, QStringLiteral("nobody listens"));
    QVERIFY(env.toasts().toasts().isEmpty());
}

void TestFeedback::busyGuardLowersTheOverlayAfterAnException()
{
    // Declared before the task because the coroutine holds a bare pointer to it.
    SpinnerNotifier spinner;
    QCoro::Task<> task = failAfterAWait(&spinner);
    // Suspended in its wait: the overlay is up with the message.
    QVERIFY(spinner.state().visible);
    QCOMPARE(spinner.state().message, QStringLiteral("Connexion en cours..."));

    // Awaiting rethrows what the coroutine threw. Unwinding has destroyed the guard by then, so
    // the overlay is already down.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, awaitTask(std::move(task)));
    QVERIFY(!spinner.state().visible);
    QCOMPARE(spinner.state().message, QString());

    // The same without a coroutine.
    try {
        BusyGuard busy(&spinner, QStringLiteral("Sauvegarde"));
        QVERIFY(spinner.state().visible);
        throw std::runtime_error("disk full");
    } catch (const std::runtime_error&) { }
    QVERIFY(!spinner.state().visible);
}

void TestFeedback::busyGuardLowersWhenItsCoroutineIsDropped()
{
    // Lives outside the inner block because the coroutine still writes to it after its task object
    // is gone.
    StateNotifier<bool> loading(false);
    {
        QCoro::Task<> task = loadBriefly(&loading);
        QVERIFY(loading.state());
    }
    // Nobody awaits the coroutine any more; it runs on, and its end lowers the flag.
    QVERIFY(loading.state());
    // QTRY_VERIFY runs the event loop while it polls, which lets the 5 ms timer fire and resume
    // the coroutine. A plain QVERIFY would still see the flag raised.
    QTRY_VERIFY(!loading.state());
}

void TestFeedback::busyGuardRaisesTheLoadingFlagAndItsText()
{
    StateNotifier<bool> loading(false);
    StateNotifier<QString> text(QStringLiteral("Chargement..."));
    {
        BusyGuard busy(&loading, &text, QStringLiteral("Enregistrement..."));
        QVERIFY(loading.state());
        QCOMPARE(text.state(), QStringLiteral("Enregistrement..."));
        busy.setMessage(QStringLiteral("Presque fini"));
        QCOMPARE(text.state(), QStringLiteral("Presque fini"));
        // Lowering early uses up the guard: the flag goes true, false, then true again below, and
        // the closing brace must not lower it a second time.
        busy.lower();
        QVERIFY(!loading.state());
        loading.setState(true); // raised again by someone else: the guard's end leaves it
    }
    QVERIFY(loading.state());
}

void TestFeedback::busyGuardOutlivingItsHolderDoesNothing()
{
    // Held by pointer so that it can be destroyed before the guard; as plain locals in this order,
    // the guard would go first.
    auto spinner = std::make_unique<SpinnerNotifier>();
    BusyGuard busy(spinner.get(), QStringLiteral("…"));
    spinner.reset();
    busy.setMessage(QStringLiteral("still here"));
    busy.lower();
    // The guard's destructor still runs after this, again with no notifier left to lower.
    QVERIFY(!busy.isRaised());
}

AUMIRA_TEST(TestFeedback)
#include "tst_feedback.moc"

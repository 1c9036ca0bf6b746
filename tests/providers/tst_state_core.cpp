/*
 * Checks the holders that carry application state: a plain holder signals when its state is set, a
 * computed holder derives its value from the holders listed for it, and a container hands out the
 * shared ones. Each test builds its own holders or container, so the tests share nothing but the
 * global container reference, which the last one expects to be unset when it begins.
 */
#include "data/providers/app_container.h"
#include "data/providers/async_value.h"
#include "data/providers/auth_notifier.h"
#include "test_registry.h"

#include <QSignalSpy>
#include <QTest>

class TestStateCore : public QObject
{
    Q_OBJECT

private slots:
    void watcherIsToldOfEachReplacement();
    void derivedHolderRecomputes();
    void asyncValueStates();
    void containerBuildsEachHolderOnce();
    void tokenStartsSignedOutAndFollowsTheHolder();
    void containerReferenceIsAbsentUntilSet();
};

void TestStateCore::watcherIsToldOfEachReplacement()
{
    StateNotifier<QStringList> holder(QStringList { QStringLiteral("a") });
    QStringList seen;
    // The slot reads the holder while the signal is being delivered, so the new state must be
    // stored before `changed` is emitted.
    QObject::connect(&holder, &NotifierBase::changed, [&] { seen << holder.state().join(','); });
    holder.setState({ QStringLiteral("a"), QStringLiteral("b") });
    // An equal list is announced too: skipping it would leave two entries in `seen` instead of
    // three.
    holder.setState({ QStringLiteral("a"), QStringLiteral("b") });
    holder.setState({});
    QCOMPARE(seen, QStringList({ "a,b", "a,b", "" }));
}

void TestStateCore::derivedHolderRecomputes()
{
    StateNotifier<int> width(300);
    StateNotifier<bool> collapsed(false);
    int computations = 0;
    ComputedNotifier<int> shown(
        [&] {
            ++computations;
            return collapsed.state() ? 0 : width.state();
        },
        { &width, &collapsed });
    QCOMPARE(shown.state(), 300);
    // Attached after the first read, the spy counts only the two replacements: 300 to 420, then
    // 420 to 0.
    QSignalSpy spy(&shown, &NotifierBase::changed);
    width.setState(420);
    QCOMPARE(shown.state(), 420);
    collapsed.setState(true);
    QCOMPARE(shown.state(), 0);
    QCOMPARE(spy.count(), 2);
    // Three values, three computations: 300, 420 and 0. Recomputing both on a change and on the
    // read after it would exceed this.
    QCOMPARE(computations, 3);
}

void TestStateCore::asyncValueStates()
{
    const auto loading = AsyncValue<int>::loading();
    QVERIFY(loading.isLoading() && !loading.hasValue() && !loading.hasError());
    const auto data = AsyncValue<int>::data(4);
    QVERIFY(!data.isLoading() && data.hasValue());
    QCOMPARE(data.value(), 4);
    const auto error = AsyncValue<int>::error(QStringLiteral("Exception: boom"));
    QVERIFY(!error.isLoading() && error.hasError() && !error.valueOrNull());
    QCOMPARE(error.error(), QStringLiteral("Exception: boom"));
}

void TestStateCore::containerBuildsEachHolderOnce()
{
    AppContainer container;
    // The pointers are compared, so both calls must answer the same object.
    QCOMPARE(container.authNotifierProvider(), container.authNotifierProvider());
    QCOMPARE(container.isLoadingProvider()->state(), false);
    QCOMPARE(container.textLoadingProvider()->state(), QStringLiteral("Chargement..."));
    QCOMPARE(container.authNotifierProvider()->container(), &container);
}

void TestStateCore::tokenStartsSignedOutAndFollowsTheHolder()
{
    AppContainer container;
    TokenNotifier* token = container.authTokenProvider();
    QCOMPARE(token->state(), std::nullopt);
    QSignalSpy spy(token, &NotifierBase::changed);
    container.authNotifierProvider()->setState(QStringLiteral("abc"));
    QCOMPARE(token->state(), QStringLiteral("abc"));
    container.authNotifierProvider()->setState(std::nullopt);
    QCOMPARE(token->state(), std::nullopt);
    QCOMPARE(spy.count(), 2);
}

void TestStateCore::containerReferenceIsAbsentUntilSet()
{
    QCOMPARE(appContainerRef(), nullptr);
    {
        // The inner scope destroys the container before the final check, without the test
        // resetting the reference itself.
        AppContainer container;
        setAppContainerRef(&container);
        QCOMPARE(appContainerRef(), &container);
    }
    // A destroyed container is never reached through the reference.
    QCOMPARE(appContainerRef(), nullptr);
}

AUMIRA_TEST(TestStateCore)
#include "tst_state_core.moc"

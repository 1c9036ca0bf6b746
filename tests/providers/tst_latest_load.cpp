/*
 * Drives AsyncListNotifier<int> with coroutines that answer after a chosen delay, so a test
 * decides in which order overlapping loads finish. Each test starts a load, may overtake it, drop
 * it or destroy the holder's owner, and then awaits the task. The awaited result tells whether the
 * answer counted: false, or an empty optional from latest, when it was discarded. The single
 * number in each answer tells whose rows reached the state.
 */
#include "await_task.h"
#include "test_registry.h"

#include "data/providers/async_list_notifier.h"
#include "data/services/app_exception.h"

#include <QTest>

#include <QCoro/QCoroTimer>

#include <chrono>
#include <memory>

namespace {
using IntRows = AsyncValue<QList<int>>;

// Answers `rows`, or fails, after `delay` milliseconds.
QCoro::Task<QList<int>> rowsAnsweredAfter(int delay, QList<int> rows, bool fails)
{
    // The wait comes before the failure, so a failing load also ends late and can be overtaken
    // like one that answers.
    co_await QCoro::sleepFor(std::chrono::milliseconds(delay));
    if (fails)
        throw AppException(QStringLiteral("refusé"));
    co_return rows;
}
} // namespace

// The latest-load holder: whatever order the answers come in, only the newest load publishes,
// and a holder gone with its owner is never touched by a late answer.
class TestLatestLoad : public QObject
{
    Q_OBJECT

private slots:
    void newestLoadWins_data()
    {
        QTest::addColumn<int>("firstDelay");
        QTest::addColumn<bool>("firstFails");
        QTest::addColumn<int>("secondDelay");
        QTest::addColumn<bool>("secondFails");
        QTest::addColumn<QString>("shown"); // the rows or the error that the holder ends with
        QTest::newRow("answered in order") << 5 << false << 40 << false << "2";
        QTest::newRow("answered in reverse order") << 60 << false << 5 << false << "2";
        QTest::newRow("older failure answered last") << 60 << true << 5 << false << "2";
        // A failure of the newest load is published too, with reload still answering true; the
        // error text held has "Exception: " in front of the thrown message.
        QTest::newRow("newer failure") << 5 << false << 40 << true << "Exception: refusé";
    }

    void newestLoadWins()
    {
        QFETCH(int, firstDelay);
        QFETCH(bool, firstFails);
        QFETCH(int, secondDelay);
        QFETCH(bool, secondFails);
        QFETCH(QString, shown);
        AsyncListNotifier<int> holder(IntRows::data({}));
        QStringList published;
        connect(&holder, &NotifierBase::changed, &holder, [&] {
            // A change to a state with neither error nor value adds nothing, so loading steps do
            // not count as publications.
            const IntRows& state = holder.state();
            if (state.hasError())
                published.append(state.error());
            else if (state.hasValue())
                published.append(QString::number(state.value().value(0)));
        });

        QCoro::Task<bool> first = holder.reload(rowsAnsweredAfter(firstDelay, { 1 }, firstFails));
        QVERIFY(holder.state().isLoading());
        QCoro::Task<bool> second
            = holder.reload(rowsAnsweredAfter(secondDelay, { 2 }, secondFails));
        const bool secondPublished = awaitTask(std::move(second));
        // The older task is awaited even when it is slower: with 60 and 5 ms, its late answer has
        // arrived before the publications are compared.
        const bool firstPublished = awaitTask(std::move(first));

        QVERIFY(secondPublished);
        QVERIFY(!firstPublished);
        QCOMPARE(published, QStringList { shown });
    }

    void droppedLoadIsNotPublished()
    {
        AsyncListNotifier<int> holder(IntRows::loading());
        QCoro::Task<bool> pending = holder.reload(rowsAnsweredAfter(5, { 1 }, false));
        holder.dropPendingLoad();
        holder.setState(IntRows::data({ 7 }));
        QVERIFY(!awaitTask(std::move(pending)));
        QCOMPARE(holder.state().value(), QList<int> { 7 });
    }

    void ownerDestroyedMidLoadIsNotTouched()
    {
        auto owner = std::make_unique<QObject>();
        auto* holder = new AsyncListNotifier<int>(IntRows::loading(), owner.get());
        QCoro::Task<bool> reloaded = holder->reload(rowsAnsweredAfter(5, { 1 }, false));
        // The holder goes with its owner, so the raw pointer dangles from here on and only the
        // task may still be used.
        owner.reset();
        QVERIFY(!awaitTask(std::move(reloaded)));

        owner = std::make_unique<QObject>();
        holder = new AsyncListNotifier<int>(IntRows::loading(), owner.get());
        // This load fails after the holder is gone: the caller must get an empty optional, not the
        // exception.
        QCoro::Task<std::optional<IntRows>> asked = holder->latest(rowsAnsweredAfter(5, {}, true));
        owner.reset();
        QVERIFY(!awaitTask(std::move(asked)));
    }
};

AUMIRA_TEST(TestLatestLoad)
#include "tst_latest_load.moc"

#include "await_task.h"
#include "test_environment.h"
#include "test_registry.h"

#include "data/models/document.h"
#include "data/providers/record_list_holder.h"
#include "data/services/app_exception.h"

#include <QSignalSpy>
#include <QTest>

#include <QCoro/QCoroTimer>

#include <chrono>
#include <memory>

namespace {
// How one load of the rows answers: after `delay` milliseconds, the documents of `ids` or a
// failure.
struct ScriptedLoad
{
    int delay = 0;
    QList<int> ids;
    bool fails = false;
};

QCoro::Task<QList<Document>> answerAfter(ScriptedLoad load)
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(load.delay));
    if (load.fails)
        throw AppException(QStringLiteral("refusé"));
    QList<Document> rows;
    for (int id : std::as_const(load.ids)) {
        Document row;
        row.id = id;
        // Odd ids are deactivated.
        row.isDeleted = id % 2;
        rows.append(row);
    }
    co_return rows;
}

QCoro::Task<Document> readAfter(int delay, int id, bool fails)
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(delay));
    if (fails)
        throw AppException(QStringLiteral("illisible"));
    Document row;
    row.id = id;
    row.name = QStringLiteral("lu");
    co_return row;
}

QList<int> idsOf(const QList<Document>& rows)
{
    QList<int> ids;
    for (const Document& row : rows)
        ids.append(row.id.value_or(0));
    return ids;
}

// A holder whose loads answer the scripted ones in turn, and whose filter keeps the active rows.
struct HolderWorld
{
    TestEnvironment env;
    QList<ScriptedLoad> loads;
    std::unique_ptr<RecordListHolder<Document>> holder
        = std::make_unique<RecordListHolder<Document>>(
            &env.container(), RecordListTexts {}, [this] { return answerAfter(loads.takeFirst()); },
            [](const QList<Document>& rows) {
                QList<Document> kept;
                for (const Document& row : rows) {
                    if (row.isDeleted == 0)
                        kept.append(row);
                }
                return kept;
            });
};
} // namespace

Q_DECLARE_METATYPE(ScriptedLoad)

// The list holder of the record sub-tabs, without a server: whatever order the answers come in,
// the newest load or read wins, a failed load keeps the rows held, and a holder gone with its tab
// is never touched by a late answer.
class TestRecordListHolder : public QObject
{
    Q_OBJECT

private slots:
    void newestLoadWins_data()
    {
        QTest::addColumn<ScriptedLoad>("older");
        QTest::addColumn<ScriptedLoad>("newer");
        QTest::addColumn<QList<int>>("held");
        QTest::newRow("answered in order")
            << ScriptedLoad { 5, { 1 } } << ScriptedLoad { 40, { 2 } } << QList<int> { 2 };
        QTest::newRow("answered in reverse order")
            << ScriptedLoad { 60, { 1 } } << ScriptedLoad { 5, { 2 } } << QList<int> { 2 };
        QTest::newRow("newer failure keeps the rows")
            << ScriptedLoad { 5, { 1 } } << ScriptedLoad { 40, {}, true } << QList<int> { 8 };
    }

    void newestLoadWins()
    {
        QFETCH(ScriptedLoad, older);
        QFETCH(ScriptedLoad, newer);
        QFETCH(QList<int>, held);
        HolderWorld world;
        world.loads = { { 0, { 8 } }, older, newer };
        QVERIFY(awaitTask(world.holder->load()));
        QSignalSpy loaded(world.holder.get(), &RecordListHolderBase::rowsLoaded);
        QSignalSpy failed(world.holder.get(), &RecordListHolderBase::loadFailed);

        QCoro::Task<bool> first = world.holder->load();
        QCoro::Task<bool> second = world.holder->load();
        const bool secondApplied = awaitTask(std::move(second));
        const bool firstApplied = awaitTask(std::move(first));

        QVERIFY(!firstApplied);
        QCOMPARE(secondApplied, !newer.fails);
        QCOMPARE(loaded.count(), newer.fails ? 0 : 1);
        QCOMPARE(idsOf(world.holder->loaded()), held);
        // Only the newest load's failure is told, and a load that answers clears it.
        QCOMPARE(failed.count(), newer.fails ? 1 : 0);
        QCOMPARE(world.holder->loadFailure().has_value(), newer.fails);
        world.loads = { { 0, { 6 } } };
        QVERIFY(awaitTask(world.holder->load()));
        QVERIFY(!world.holder->loadFailure());
    }

    // The filter keeps the active rows, every loaded row is found by id, and a read of one row
    // selects what it answers: the newest read wins, a failed one selects the row as listed.
    void filterFindAndSelect()
    {
        HolderWorld world;
        world.loads = { { 0, { 1, 2, 4 } } };
        QVERIFY(awaitTask(world.holder->load()));
        QCOMPARE(idsOf(world.holder->filtered()), (QList<int> { 2, 4 }));
        QCOMPARE(world.holder->byId(1).value_or(Document()).isDeleted, 1);
        QVERIFY(!world.holder->byId(3));

        QSignalSpy selections(world.holder.get(), &RecordListHolderBase::selectionChanged);
        QCoro::Task<bool> older
            = world.holder->selectRead(*world.holder->byId(2), readAfter(40, 2, false));
        QCoro::Task<bool> newer
            = world.holder->selectRead(*world.holder->byId(4), readAfter(5, 4, true));
        QVERIFY(awaitTask(std::move(newer)));
        QVERIFY(!awaitTask(std::move(older)));
        QCOMPARE(selections.count(), 1);
        QCOMPARE(world.holder->selected().value_or(Document()).id, 4);
        QVERIFY(!world.holder->selected()->name);

        world.holder->select(std::nullopt);
        QVERIFY(!world.holder->selected());
        QCOMPARE(selections.count(), 2);
    }

    // A load or a read on its way when the holder goes answers false and touches nothing.
    void holderGoneWhileLoading()
    {
        HolderWorld world;
        world.loads = { { 30, { 2 } } };
        QCoro::Task<bool> load = world.holder->load();
        QCoro::Task<bool> read = world.holder->selectRead(Document(), readAfter(30, 2, false));
        world.holder.reset();
        QVERIFY(!awaitTask(std::move(load)));
        QVERIFY(!awaitTask(std::move(read)));
    }
};

AUMIRA_TEST(TestRecordListHolder)
#include "tst_record_list_holder.moc"
